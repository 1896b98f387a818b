// A slide page in the player's page view: the agent reads the slide's words in
// reading order, and read-along marks each word on the slide where it stands.
#include "DeckFixture.h"
#include "DeckImport.h"
#include "PageView.h"
#include "SlideProbe.h"
#include "TestMain.h"

#include <QTemporaryDir>

using Slide = DeckFixture::Slide;

// Each row is written as a PDF of one slide, imported into a folder and shown in a PageView;
// SlideProbe then gives the words to hold against the fixture's own.
class tst_SlidePage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void wordsAreReadAndMarkedOnTheSlide_data()
    {
        QTest::addColumn<Slide>("slide");
        QTest::addColumn<QSize>("view");
        Slide columns;
        columns.heading = QStringLiteral("Two columns and a table");
        columns.left = {QStringLiteral("Warm air rises over"), QStringLiteral("the land by day.")};
        columns.right
            = {QStringLiteral("Cool air sinks over"), QStringLiteral("the sea at night.")};
        columns.table = {{QStringLiteral("Wind"), QStringLiteral("Breeze")},
            {QStringLiteral("Day"), QStringLiteral("onshore")}};
        columns.picture = true;
        // Wider and narrower than the slide: it is fitted with bars beside or above.
        QTest::newRow("columns, wide view") << columns << QSize(1100, 500);
        QTest::newRow("columns, tall view") << columns << QSize(640, 600);
        Slide greek;
        greek.heading = QStringLiteral("Ήλιος και νερό");
        // The line goes from Cyrillic to Latin script under a Greek heading, so one slide tries
        // three scripts.
        greek.left = {QStringLiteral("Вода и солнце: mixed words.")};
        QTest::newRow("non-Latin") << greek << QSize(900, 520);
        Slide turned = DeckFixture::typical(2);
        turned.turned = true;
        QTest::newRow("rotated page") << turned << QSize(900, 520);
    }

    void wordsAreReadAndMarkedOnTheSlide()
    {
        QFETCH(Slide, slide);
        QFETCH(QSize, view);
        // Turning the page needs qpdf; without it this one row is skipped and the others still
        // run.
        if (slide.turned && !DeckFixture::hasQpdf())
            QSKIP("qpdf is not installed (scripts/setup-debian.sh installs it)");
        // The row's name goes into both the PDF's name and the import folder's, which keeps the
        // rows apart in the shared m_dir.
        const QString deck = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        QVERIFY(DeckFixture::write(deck, {slide}));
        DeckImport importer;
        QString error;
        const QString folder = m_dir.filePath(QTest::currentDataTag());
        QCOMPARE(importer.run(deck, folder, &error), DeckImport::Status::Done);

        PageView page;
        page.setOffline(true);
        // The folder just imported is the one folder allowed, so the slide has to show from what
        // the import wrote there.
        page.setAllowedFolders({folder});
        page.resize(view);
        page.show();
        const auto probe = SlideProbe::probe(&page, importer.slides().at(0).path, deck, 0);
        QVERIFY(probe);
        QCOMPARE(probe->read, DeckFixture::words(slide));
        QCOMPARE(probe->deck, probe->read);
        // The two counts mean something because the words were matched with the fixture's first:
        // an empty reading has already failed there and cannot pass here as zero out of zero.
        QCOMPARE(probe->marked, probe->read.size());
        QCOMPARE(probe->onTheWord, probe->read.size());
    }
};

ORVANTA_TEST_MAIN(tst_SlidePage)

#include "tst_slidepage.moc"
