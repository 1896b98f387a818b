#include "TestMain.h"
#include "WizardSession.h"

#include <QTest>

class tst_frm1 : public QObject
{
    Q_OBJECT
private slots:
    void startsAndEnds()
    {
        WizardSession session;
        QVERIFY(session.start());
    }
};

ORVANTA_TEST_MAIN(tst_frm1)
#include "tst_frm1.moc"
