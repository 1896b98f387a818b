#include "TestMain.h"
#include "WizardSession.h"

#include <QTest>

class tst_authoringstart : public QObject
{
    Q_OBJECT
private slots:
    void startsAndEnds()
    {
        WizardSession session;
        QVERIFY(session.start());
    }
};

ORVANTA_TEST_MAIN(tst_authoringstart)
#include "tst_authoringstart.moc"
