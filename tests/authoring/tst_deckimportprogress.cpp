// A PDF deck added in step 3: its slides go after the selected page, a
// password is asked for, and a failed or cancelled import adds nothing.
#include "AppFolder.h"
#include "DeckFixture.h"
#include "FixtureFile.h"
#include "PageView.h"
#include "PictureButton.h"
#include "TestMain.h"
#include "WizardSession.h"
#include "authoring/Forms.h"
#include "authoring/frm3.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using Slide = DeckFixture::Slide;

// With the titles as plain strings, one comparison checks both which pages are listed and their
// order.
QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

// The line of text matters: without it the slide would be counted among those with nothing to read
// and change the message the tests expect.
Slide slide(const QString &heading)
{
    Slide s;
    s.heading = heading;
    s.left = {QStringLiteral("Some words to read.")};
    return s;
}

} // namespace

// The two folders and the deck last for the whole run, while the session and its form are made
// anew for each data row.
class tst_DeckImportProgress : public QObject
{
    Q_OBJECT

    QTemporaryDir m_app;
    QTemporaryDir m_files;
    std::unique_ptr<WizardSession> m_session;
    // Written once in initTestCase and only read after that, also as the source of the encrypted
    // copy.
    QString m_deck;

    // Gives null if the session does not start or the window never appears. QVERIFY returns
    // without a value and so cannot be used here; the callers check the pointer instead.
    frm3 *showStep()
    {
        m_session = std::make_unique<WizardSession>();
        if (!m_session->start())
            return nullptr;
        frm3 *form = Forms::step3();
        form->show();
        return QTest::qWaitForWindowExposed(form) ? form : nullptr;
    }

    // Valid only between showStep and cleanup, as the prompts belong to the session.
    ScriptedPrompts &prompts() { return m_session->prompts; }

    // Two pages listed, the first selected.
    frm3 *stepWithPages()
    {
        frm3 *form = showStep();
        if (!form)
            return nullptr;
        for (const QString name : {QStringLiteral("One.htm"), QStringLiteral("Two.htm")}) {
            writeFixtureFile(m_files.filePath(name), "<p>page</p>");
            form->addFiles({m_files.filePath(name)});
        }
        // Row 0 is One.htm, so slides added after the selection start at row 1, ahead of Two.htm.
        form->selectRow(0);
        return form;
    }

    void browse(frm3 *form, const QString &path)
    {
        // The answer has to be queued before the click, because the file prompt is asked while the
        // click is being handled.
        prompts().files.enqueue(path);
        QTest::mouseClick(form->ComBrowse, Qt::LeftButton);
    }

    // Plays the events of a real drag in their order: enter, move, drop. They go to the viewport,
    // the part of a scrolling widget that lies under the pointer. sendEvent returns only after
    // delivery, so the data on the stack outlives them.
    static void drop(QListWidget *list, const QString &path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = list->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &dropped);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        AppFolder::setPathForTesting(m_app.path());
        // Slides are made in the cache folder: the test's own, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        // The picture-only slide is put between two with text, so the deck's titles are "Rain",
        // "Slide 2" and "Snow".
        Slide sun;
        sun.picture = true;
        m_deck = m_files.filePath(QStringLiteral("Deck.pdf"));
        QVERIFY(DeckFixture::write(
            m_deck, {slide(QStringLiteral("Rain")), sun, slide(QStringLiteral("Snow"))}));
    }

    void cleanupTestCase()
    {
        AppFolder::setPathForTesting(QString());
        // This deletes the whole cache folder. It is the test's own only because initTestCase
        // turned test mode on; without that, the path would be the user's.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
    }

    // Runs after each data row. Without it, showStep would build the next session while the old
    // one was still alive, since the assignment deletes the old one last.
    void cleanup() { m_session.reset(); }

    void slidesJoinTheList_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QStringList>("titles");
        // The row where the deck's first slide lands: 1 after the selected One.htm, or 2 at the
        // end of the two pages when nothing is selected.
        QTest::addColumn<int>("first");
        const QStringList slides {"Rain", "Slide 2", "Snow"};
        QTest::newRow("browsed, after the selected page")
            << true << false << QStringList {"One.htm"} + slides + QStringList {"Two.htm"} << 1;
        QTest::newRow("dropped, nothing selected")
            << false << true << QStringList {"One.htm", "Two.htm"} + slides << 2;
    }

    void slidesJoinTheList()
    {
        QFETCH(bool, selected);
        QFETCH(bool, dropped);
        QFETCH(QStringList, titles);
        QFETCH(int, first);
        frm3 *form = stepWithPages();
        QVERIFY(form);
        // Row -1 clears the selection made by stepWithPages.
        if (!selected)
            form->selectRow(-1);
        if (dropped)
            drop(form->List1, m_deck);
        else
            browse(form, m_deck);

        // A drop is taken once it is over.
        QTRY_COMPARE(form->List1->count(), titles.size());
        QCOMPARE(texts(form->List1), titles);
        // List1, List2 and List3 run in parallel: the same row holds a page's title, its path and
        // its file name.
        QCOMPARE(form->List3.text(first), QStringLiteral("Deck-01.htm"));
        QCOMPARE(form->List3.text(first + 2), QStringLiteral("Deck-03.htm"));
        QVERIFY(QFileInfo(form->List2.text(first)).isFile());
        // Cutting the four characters of ".htm" turns Deck-02.htm into Deck-02, the start of its
        // companion folder's name.
        QVERIFY(QFileInfo(form->List2.text(first + 1).chopped(4) + "_files/slide.png").isFile());
        // The first slide is shown, its title ready to be typed over.
        QCOMPARE(form->selectedRow(), first);
        QCOMPARE(form->Text1->text(), QStringLiteral("Rain"));
        // The view loads its page in its own time, so the address is polled rather than compared
        // once.
        QTRY_COMPARE(form->WBView->url(), QUrl::fromLocalFile(form->List2.text(first)));
        const QList<ScriptedPrompts::Shown> messages = prompts().messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).text, QStringLiteral("Slide 2 has no text to read"));
        QCOMPARE(messages.at(0).icon, Prompts::Icon::Information);

        // The same deck again is named apart, so both can be kept.
        browse(form, m_deck);
        // Three more rows are expected whichever way the first deck came in. The first import's
        // pages already use the prefix "Deck", so the second gets "Deck-2".
        QCOMPARE(form->List1->count(), titles.size() + 3);
        QVERIFY(form->List3.items().contains(QStringLiteral("Deck-2-01.htm")));
    }

    void encryptedDeckAsksForItsPassword_data()
    {
        // Each entry answers one password prompt, in order; nullopt stands for a prompt that was
        // cancelled.
        QTest::addColumn<QList<std::optional<QString>>>("typed");
        QTest::addColumn<int>("added");
        QTest::newRow("right at once")
            << QList<std::optional<QString>> {QStringLiteral("tide")} << 3;
        QTest::newRow("wrong, then right")
            << QList<std::optional<QString>> {QStringLiteral("wave"), QStringLiteral("tide")} << 3;
        QTest::newRow("cancelled") << QList<std::optional<QString>> {std::nullopt} << 0;
        QTest::newRow("wrong, then cancelled")
            << QList<std::optional<QString>> {QStringLiteral("wave"), std::nullopt} << 0;
    }

    void encryptedDeckAsksForItsPassword()
    {
        QFETCH(QList<std::optional<QString>>, typed);
        QFETCH(int, added);
        if (!DeckFixture::hasQpdf())
            QSKIP("qpdf is not installed (scripts/setup-debian.sh installs it)");
        const QString locked = m_files.filePath(QStringLiteral("Locked.pdf"));
        QVERIFY(DeckFixture::encrypt(m_deck, locked, QStringLiteral("tide")));
        frm3 *form = stepWithPages();
        QVERIFY(form);
        for (const auto &password : typed)
            prompts().passwords.enqueue(password);
        browse(form, locked);

        // The record holds other kinds of prompt too, so only the password ones are picked out.
        QList<ScriptedPrompts::Shown> asked;
        for (const ScriptedPrompts::Shown &shown : prompts().shown) {
            if (shown.kind == u"password")
                asked.append(shown);
        }
        // As many prompts as answers: the right password or a cancel must end the asking. This
        // also guards at(0) below.
        QCOMPARE(asked.size(), typed.size());
        QVERIFY(asked.at(0).text.startsWith(
            QStringLiteral("\"Locked.pdf\" is protected by a password.")));
        if (typed.size() > 1)
            QVERIFY(asked.at(1).text.startsWith(QStringLiteral("The password is not right.")));
        // Two pages were listed before: a right password makes five, a cancelled prompt leaves
        // two.
        QCOMPARE(form->List1->count(), 2 + added);
    }

    void failedOrCancelledImportAddsNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << false << "is not a PDF document, or it is damaged";
        QTest::newRow("cancelled") << true << QString();
    }

    void failedOrCancelledImportAddsNothing()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        QString deck = m_files.filePath(QStringLiteral("Damaged.pdf"));
        // The file opens with a PDF header but has no objects after it, so its first bytes alone
        // do not give it away.
        writeFixtureFile(deck, "%PDF-1.4\nno more");
        if (cancel) {
            QList<Slide> slides;
            for (int n = 1; n <= 30; ++n)
                slides.append(DeckFixture::typical(n));
            deck = m_files.filePath(QStringLiteral("Long.pdf"));
            QVERIFY(DeckFixture::write(deck, slides));
        }
        frm3 *form = stepWithPages();
        QVERIFY(form);
        // Cancel is pressed as soon as the import runs.
        QTimer press;
        // browse returns only when the import is over, so the press must come from events handled
        // during it. A tick that finds no dialog yet does nothing, and the next one tries again.
        connect(&press, &QTimer::timeout, form, [form] {
            if (auto *progress = form->findChild<QProgressDialog *>())
                progress->cancel();
        });
        // An interval of 0 fires whenever events are processed, until the timer is stopped.
        if (cancel)
            press.start(0);
        browse(form, deck);
        press.stop();

        // The outer parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        QCOMPARE(texts(form->List1), (QStringList {"One.htm", "Two.htm"}));
        QCOMPARE(form->selectedRow(), 0);
        const QList<ScriptedPrompts::Shown> messages = prompts().messages();
        // A cancelled import ends without a message, as the user asked for it; a damaged deck
        // gives exactly one, marked critical.
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY2(messages.at(0).text.contains(message), qPrintable(messages.at(0).text));
            QCOMPARE(messages.at(0).icon, Prompts::Icon::Critical);
        }
    }
};

ORVANTA_TEST_MAIN(tst_DeckImportProgress)

#include "tst_deckimportprogress.moc"
