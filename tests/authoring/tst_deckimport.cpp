// Making a PDF deck into slide pages: what each kind of slide becomes, and
// that a damaged, encrypted or cancelled import leaves nothing behind.
#include "DeckFixture.h"
#include "DeckImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

using Slide = DeckFixture::Slide;

// The words of a slide page's text layer, in the page's order.
QStringList layerWords(const QString &pagePath)
{
    QFile file(pagePath);
    // A page that cannot be opened gives an empty list, so the comparison of words fails for a
    // slide that has text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    // The class attribute must come first in the tag and be exactly "w". The capture stops at the
    // next "<", so a span with further tags inside it is not matched.
    static const QRegularExpression word(QStringLiteral("<span class=\"w\"[^>]*>([^<]*)</span>"));
    QStringList words;
    // The captured text is still HTML: turning it into plain text makes "&amp;amp;" an ampersand
    // again, so it can be compared with the words given to the fixture.
    for (const QRegularExpressionMatch &m : word.globalMatch(html))
        words.append(QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText());
    return words;
}

// An empty right list means a single column. Picture, table and rotation keep their defaults here,
// and the rows that need them set them on the returned slide.
Slide slide(const QString &heading, const QStringList &left, const QStringList &right = {})
{
    Slide s;
    s.heading = heading;
    s.left = left;
    s.right = right;
    return s;
}

} // namespace

// Decks and output folders share one temporary directory, removed with the test object. The tests
// use different folder names, because several of them check that their folder does not exist after
// a refused import.
class tst_DeckImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the path, or an empty string if the deck could not be written. The default name is the
    // same for each call, so a test must be done with one deck before it makes the next. The name
    // also shows in the result: Deck.pdf becomes Deck-01.htm and so on.
    QString deck(const QList<Slide> &slides, const QString &name = QStringLiteral("Deck.pdf"))
    {
        const QString path = m_dir.filePath(name);
        return DeckFixture::write(path, slides) ? path : QString();
    }

private slots:
    void decksBecomeSlidePages_data()
    {
        QTest::addColumn<QList<Slide>>("slides");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("silent");

        const Slide water = slide(QStringLiteral("The water cycle"),
            {QStringLiteral("The sun warms the sea."), QStringLiteral("Vapour rises high.")});
        // With neither heading nor text, this slide's title must come from its place in the deck:
        // second, so "Slide 2".
        Slide sun;
        sun.picture = true;
        QTest::newRow("headings, and a picture only")
            << QList<Slide> {water, sun,
                   slide(QStringLiteral("Clouds"), {QStringLiteral("Rain falls.")})}
            << QStringList {"The water cycle", "Slide 2", "Clouds"}
            << "Slide 2 has no text to read";
        // The sentences spell out the order wanted: the whole left column, then the right one.
        // Read straight across, "Right words come" would land before "first of all."
        QTest::newRow("two columns") << QList<Slide> {slide(QStringLiteral("Two sides"),
            {QStringLiteral("Left words come"), QStringLiteral("first of all.")},
            {QStringLiteral("Right words come"), QStringLiteral("after them.")})}
                                     << QStringList {"Two sides"} << QString();
        Slide table = slide(QStringLiteral("Where water goes"), {QStringLiteral("See below.")});
        table.table = {{QStringLiteral("Step"), QStringLiteral("Place")},
            {QStringLiteral("Evaporation"), QStringLiteral("seas")}};
        table.picture = true;
        QTest::newRow("a table and a picture")
            << QList<Slide> {table} << QStringList {"Where water goes"} << QString();
        // A non-Latin heading is passed over for the title, which falls back to "Slide 1", but the
        // slide's words are still compared with the text layer.
        QTest::newRow("non-Latin text") << QList<Slide> {slide(QStringLiteral("Ήλιος και νερό"),
            {QStringLiteral("Вода и солнце"), QStringLiteral("Latin too.")})}
                                        << QStringList {"Slide 1"} << QString();
        // Only the text near the top is a heading.
        QTest::newRow("no heading") << QList<Slide> {slide(QString(),
            {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                QStringLiteral("A footnote at the bottom.")})}
                                    << QStringList {"Slide 1"} << QString();
        Slide turned = slide(QStringLiteral("Turned page"),
            {QStringLiteral("It is stored upright"), QStringLiteral("and turned by the deck.")});
        turned.turned = true;
        QTest::newRow("a rotated page")
            << QList<Slide> {water, turned} << QStringList {"The water cycle", "Turned page"}
            << QString();
    }

    void decksBecomeSlidePages()
    {
        QFETCH(QList<Slide>, slides);
        QFETCH(QStringList, titles);
        QFETCH(QString, silent);
        // Only a row with a turned slide needs qpdf. QSKIP leaves out just the current data row,
        // so the others run without the tool.
        bool turns = false;
        for (const Slide &s : slides)
            turns = turns || s.turned;
        if (turns && !DeckFixture::hasQpdf())
            QSKIP("qpdf is not installed (scripts/setup-debian.sh installs it)");
        const QString path = deck(slides);
        QVERIFY(!path.isEmpty());
        // A folder for each row keeps the pages of one deck out of the file count of another, as
        // they all start with "Deck-".
        const QString folder = m_dir.filePath(QStringLiteral("slides-") + QTest::currentDataTag());

        DeckImport importer;
        QString error;
        QCOMPARE(importer.run(path, folder, &error), DeckImport::Status::Done);
        // A failed QCOMPARE leaves the function, so the loop below never indexes past a shorter
        // list.
        QCOMPARE(importer.slides().size(), slides.size());
        QCOMPARE(DeckImport::silentNotice(importer.silentSlides()), silent);
        for (int i = 0; i < slides.size(); ++i) {
            const DeckImport::Slide &made = importer.slides().at(i);
            QCOMPARE(made.number, i + 1);
            QCOMPARE(made.title, titles.at(i));
            // The number is padded to at least two digits: the slide at index 2 is Deck-03.htm.
            QCOMPARE(
                made.fileName, QStringLiteral("Deck-%1.htm").arg(i + 1, 2, 10, QLatin1Char('0')));
            QCOMPARE(made.path, folder + u'/' + made.fileName);
            QCOMPARE(layerWords(made.path), DeckFixture::words(slides.at(i)));
            QCOMPARE(made.hasText, !DeckFixture::words(slides.at(i)).isEmpty());
            // The picture lies in the page's companion folder, twice the slide's 960 x 540.
            const QString picture
                = folder + u'/' + QFileInfo(made.fileName).completeBaseName() + "_files/slide.png";
            // A missing or unreadable picture gives an invalid size, so this check also covers its
            // existence.
            QCOMPARE(QImageReader(picture).size(), QSize(1920, 1080));
        }
        // Only files directly in the folder count, not the companion folders: three slides must
        // leave exactly three files, with no leftovers beside them.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), slides.size());
    }

    void damagedDecksAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QString good = deck({slide(QStringLiteral("Fine"), {QStringLiteral("Words.")})});
        QFile file(good);
        // This also catches a deck that could not be written, since an empty path does not open.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a PDF") << QByteArray("<html><body>Not a deck</body></html>");
        // A PDF keeps its cross-reference data and trailer at the end, so the first quarter still
        // looks like a PDF at its start but has lost the way to its objects.
        QTest::newRow("cut short") << whole.left(whole.size() / 4);
        QByteArray scrambled = whole;
        // Bytes 0 to 8 stay, and with them the "%PDF-" mark, so the start still passes for a PDF.
        // Then bytes 9, 16, 23 and so on change; XOR with a nonzero value alters each one it
        // touches.
        for (qsizetype i = 9; i < scrambled.size(); i += 7)
            scrambled[i] = char(scrambled[i] ^ 0x5A);
        QTest::newRow("scrambled") << scrambled;
    }

    void damagedDecksAreRefused()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("Damaged.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing flushes what QFile still buffers. The importer reads the file by its path and
        // could otherwise find it incomplete.
        file.close();
        const QString folder = m_dir.filePath(QStringLiteral("damaged"));
        DeckImport importer;
        QString error;
        QCOMPARE(importer.run(path, folder, &error), DeckImport::Status::Failed);
        // The message must name the deck as the platform writes paths, with backslashes on
        // Windows.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY(importer.slides().isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
    }

    void encryptedDeckNeedsItsPassword()
    {
        if (!DeckFixture::hasQpdf())
            QSKIP("qpdf is not installed (scripts/setup-debian.sh installs it)");
        const QString open = deck({slide(QStringLiteral("Secret"), {QStringLiteral("Words.")})});
        const QString locked = m_dir.filePath(QStringLiteral("Locked.pdf"));
        QVERIFY(DeckFixture::encrypt(open, locked, QStringLiteral("tide")));
        const QString folder = m_dir.filePath(QStringLiteral("locked"));

        // One importer runs three times, with only its password changed in between. No password
        // and a wrong one have separate results, so a caller can word its question to suit, and
        // neither refusal may spoil the later run.
        DeckImport importer;
        QString error;
        QCOMPARE(importer.run(locked, folder, &error), DeckImport::Status::NeedsPassword);
        QVERIFY(!QFileInfo::exists(folder));
        importer.password = QStringLiteral("wave");
        QCOMPARE(importer.run(locked, folder, &error), DeckImport::Status::WrongPassword);
        QVERIFY(!QFileInfo::exists(folder));
        importer.password = QStringLiteral("tide");
        QCOMPARE(importer.run(locked, folder, &error), DeckImport::Status::Done);
        QCOMPARE(importer.slides().size(), 1);
        QCOMPARE(importer.slides().at(0).title, QStringLiteral("Secret"));
    }

    void cancellingLeavesNothing()
    {
        QList<Slide> slides;
        for (int n = 1; n <= 12; ++n)
            slides.append(DeckFixture::typical(n));
        const QString path = deck(slides);
        const QString folder = m_dir.filePath(QStringLiteral("cancelled"));
        DeckImport importer;
        int calls = 0;
        int told = 0;
        // Returning false stops the import: a report of 2 done lets it go on, a report of 3 ends
        // it, well before the twelve slides are through.
        importer.onProgress = [&](int done, int total) {
            told = total;
            ++calls;
            return done < 3;
        };
        QString error;
        QCOMPARE(importer.run(path, folder, &error), DeckImport::Status::Cancelled);
        // Without a single call the status could not have come from the callback, and told would
        // still be 0.
        QVERIFY(calls > 0);
        QCOMPARE(told, 12);
        QVERIFY(importer.slides().isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
    }

    void namesAndTitles()
    {
        // Plain names, numbered past the pages listed already.
        QCOMPARE(DeckImport::namePrefix(QStringLiteral("/a/My Deck (final).pdf"), 9, {}),
            QStringLiteral("My-Deck-final"));
        // No letter of this name can be kept, so a fixed word takes its place.
        QCOMPARE(DeckImport::namePrefix(QStringLiteral("/a/Ήλιος.pdf"), 9, {}),
            QStringLiteral("Slides"));
        // Deck-01.htm takes the prefix "Deck" and Deck-2-07.htm takes "Deck-2", which makes
        // "Deck-3" the first one free.
        QCOMPARE(DeckImport::namePrefix(QStringLiteral("/a/Deck.pdf"), 9,
                     {QStringLiteral("Deck-01.htm"), QStringLiteral("Deck-2-07.htm")}),
            QStringLiteral("Deck-3"));
        // With 120 in place of 9, a listed Deck-01.htm does not block the plain prefix.
        QCOMPARE(DeckImport::namePrefix(
                     QStringLiteral("/a/Deck.pdf"), 120, {QStringLiteral("Deck-01.htm")}),
            QStringLiteral("Deck"));
        // Titles a project file can keep.
        QCOMPARE(
            DeckImport::titleFor(QStringLiteral("  The   sea "), 3), QStringLiteral("The sea"));
        QCOMPARE(DeckImport::titleFor(QString(), 3), QStringLiteral("Slide 3"));
        QCOMPARE(DeckImport::titleFor(QStringLiteral("Ωμέγα"), 4), QStringLiteral("Slide 4"));
        // The input is 200 characters long. The cut must fall after a whole word and leave room
        // for the ellipsis: 24 words with their spaces are 119 characters, 120 with the ellipsis,
        // while 25 would make 125.
        const QString longTitle = DeckImport::titleFor(QStringLiteral("word ").repeated(40), 1);
        QVERIFY(longTitle.size() <= 124);
        QVERIFY(longTitle.endsWith(QStringLiteral("word\u2026")));
        // Slides with nothing to read, told in one sentence.
        QCOMPARE(DeckImport::silentNotice({4}), QStringLiteral("Slide 4 has no text to read"));
        QCOMPARE(DeckImport::silentNotice({4, 7, 9}),
            QStringLiteral("Slides 4, 7 and 9 have no text to read"));
        // A run of neighbouring numbers is folded: 1, 2, 3, 4 becomes "1 to 4", and 9 stands alone
        // after "and".
        QCOMPARE(DeckImport::silentNotice({1, 2, 3, 4, 9}),
            QStringLiteral("Slides 1 to 4 and 9 have no text to read"));
        // No silent slides means no sentence, which the rows with an empty silent column above
        // count on.
        QCOMPARE(DeckImport::silentNotice({}), QString());
    }
};

int main(int argc, char *argv[])
{
    // The import runs without a display, as orvanta --from-pdf does.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable has to be
    // set before it.
    QGuiApplication app(argc, argv);
    tst_DeckImport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deckimport.moc"
