/*
 * Runs the player in the test's own process and checks that the words marked in the page are the
 * words the voice speaks. open starts it on a project of one page, waits for the page, then logs
 * two words for a marked signal: the one cut from the page's text at the heard position and the
 * one the page says it marked. The tests click the player's buttons and compare the two lists, or
 * ask the page for the state of its marks. Marks and answers arrive through the event loop, so the
 * checks wait and poll.
 */
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FixtureFile.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "PageHighlighter.h"
#include "PageView.h"
#include "PictureButton.h"
#include "PlayerForms.h"
#include "ProjectFixture.h"
#include "ScriptedPrompts.h"
#include "SoundOutputs.h"
#include "SpeechControl.h"
#include "TestMain.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/ReadAlong.h"
#include "player/ReadAlongSetting.h"
#include "player/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the page was asked to mark and what it marked, word for word.
struct MarkLog
{
    // The page's plain text; the positions in HeardWord index into it, so it must be read again
    // after a page change.
    QString reading;
    QStringList heard;
    QStringList marked;
    // Grows along with heard and marked, but pageChangeClearsTheMarks empties just those two,
    // after which the indexes no longer agree.
    QList<HeardWord> words;
};

constexpr int Patience = 30000;

} // namespace

// Read-along in the player: the words the agent says are the words marked in
// the page, and the marks follow pause, resume and page changes.
class tst_ReadAlong : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole run: the data functions write their pages here before the rows that read
    // them start.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<InstanceLock> m_lock;
    MarkLog m_log;

    QString page(const QString &name, const QByteArray &content)
    {
        return writeFixtureFile(m_dir.filePath(QStringLiteral("pages/") + name), content);
    }

    QString picture()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_dir.filePath(QStringLiteral("pages/picture.png"));
        QDir().mkpath(QFileInfo(path).path());
        image.save(path);
        return path;
    }

    // A started player showing its one page, with a visible agent.
    frmMain *open(const QString &file)
    {
        // Null is returned when the player does not start, the animation does not finish or the
        // page does not load in time, so the callers test the result first.
        ProjectFixture fixture;
        const QString name = QFileInfo(file).fileName();
        fixture.pages = {{QStringLiteral("Page"), name}};
        fixture.dataFiles[name] = file;
        fixture.speed = 260;
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_lock = std::make_unique<InstanceLock>(
            QStringLiteral("OrvaplayReadAlongTest%1").arg(QCoreApplication::applicationPid()));
        static int n = 0;
        if (Module1::StartPlayer(
                {fixture.write(m_dir.path(), QStringLiteral("Read%1.Ovd").arg(++n))}, *m_lock)
            != Module1::Start::Running)
            return nullptr;
        frmMain *form = Forms::main();
        if (!QTest::qWaitFor([form] { return form->AnimPhase == 2; }, 10000))
            return nullptr;
        AgentWindow::get()->show();
        form->List1->setCurrentRow(0);
        // The page may load after setCurrentRow has returned, so the file name in the view's
        // address is compared with the one in List2; an empty address counts as not there yet.
        if (!QTest::qWaitFor(
                [form] {
                    return !form->WB->url().isEmpty()
                        && form->WB->url().fileName()
                        == QFileInfo(form->List2.currentText()).fileName();
                },
                10000))
            return nullptr;
        // Cleared and read only now, with the page in the view: with the text of another page the
        // positions would cut out the wrong words.
        m_log = {};
        m_log.reading = form->WB->plainText();
        // With form as the context the connection ends when the form does, so a later test's log
        // gets nothing from an earlier player.
        connect(form->readAlong, &ReadAlong::marked, form,
            [this](const HeardWord &heard, const QString &pageWord) {
                m_log.words << heard;
                m_log.heard << m_log.reading.mid(heard.start, heard.length);
                m_log.marked << pageWord;
            });
        return form;
    }

    static PageHighlighter::State state(frmMain *form)
    {
        PageHighlighter::State s;
        bool answered = false;
        // The page answers through the event loop, so the wait below lets the loop run until it
        // does. After 5 s without an answer the state returned is a default one.
        form->readAlong->highlighter()->readState([&](const PageHighlighter::State &st) {
            s = st;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            qWarning("the page did not answer");
        return s;
    }

    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Where the leftmost letter of the page begins, as the page's own script sees it.
    static qreal textLeft(frmMain *form)
    {
        qreal left = -1;
        bool done = false;
        // Walks the text nodes and measures each character that is not white space by a range of
        // its own, so leading spaces and tabs do not count. The result is in pixels from the left
        // edge of the view; no answer gives -1. It runs in the page's own script world, so it
        // relies on the page leaving createRange as it is.
        form->WB->page()->runJavaScript(
            QStringLiteral(
                "(() => { let left = Infinity;"
                " const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                " for (let n = w.nextNode(); n; n = w.nextNode()) {"
                "  for (let i = 0; i < n.length; ++i) {"
                "   if (/\\s/.test(n.data[i])) continue;"
                "   const r = document.createRange(); r.setStart(n, i); r.setEnd(n, i + 1);"
                "   left = Math.min(left, r.getBoundingClientRect().left); } }"
                " return left; })()"),
            [&](const QVariant &v) {
                left = v.toReal();
                done = true;
            });
        if (!QTest::qWaitFor([&] { return done; }, 5000))
            qWarning("the page did not answer");
        return left;
    }

    static bool waitUntilSilent()
    {
        // Callers come here straight from a click, so the voice must count as speaking by the time
        // the click returns; otherwise the wait would end at once with nothing heard.
        return QTest::qWaitFor([] { return !Voice().isSpeaking(); }, Patience);
    }

    static QByteArray longPage()
    {
        // The bold word splits a paragraph into several text nodes, so a mark has to find its
        // place across them.
        QByteArray body;
        for (int i = 1; i <= 40; ++i)
            body += "<p>This is sentence number " + QByteArray::number(i)
                + " of a long page about <b>rivers</b> and the sea.</p>\n";
        return "<html><body>" + body + "</body></html>";
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
        SoundOutputs::setCountForTesting([] { return 1; });
    }

    // The option outlives a player and some tests switch it off, so it is put back before each
    // test.
    void init() { QVERIFY(ReadAlongSetting::setOn(true)); }

    void cleanup()
    {
        // The player goes first, while the prompts and the lock it was started with still exist.
        PlayerForms::unloadAll();
        m_prompts.reset();
        m_lock.reset();
    }

    void marksTheWordsSpoken_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("words");

        // One word may be spread over elements: cy in bold and cle outside it are heard and marked
        // as cycle.
        QTest::newRow("nested inline elements")
            << page("nested.htm",
                   "<html><body><p>The <em>water <b>cy</b>cle</em> never "
                   "<span><i>really</i></span> stops.</p></body></html>")
            << QStringList {"The", "water", "cycle", "never", "really", "stops"};
        QTest::newRow("link in a sentence") << page("link.htm",
            "<html><body><p>Follow <a href=\"other.htm\">the river</a> to the sea."
            "</p></body></html>") << QStringList {"Follow", "the", "river", "to", "the", "sea"};
        QTest::newRow("list") << page("list.htm",
            "<html><body><h1>Steps</h1><ul><li>Rain falls.</li><li>Rivers flow.</li>"
            "</ul></body></html>")
                              << QStringList {"Steps", "Rain", "falls", "Rivers", "flow"};
        QTest::newRow("table") << page("table.htm",
            "<html><body><table><tr><th>Cloud</th><th>Height</th></tr>"
            "<tr><td>Cirrus clouds</td><td>very high.</td></tr></table></body></html>")
                               << QStringList {
                                      "Cloud", "Height", "Cirrus", "clouds", "very", "high"};
        // The no-break space parts snow from fall. A lone ampersand counts as a word, while
        // quotation marks and the full stop are left off.
        QTest::newRow("text with entities") << page("entities.htm",
            "<html><body><p>Rain &amp; snow&nbsp;fall near the caf&eacute; "
            "&ldquo;today&rdquo;.</p></body></html>")
                                            << QStringList {"Rain", "&", "snow", "fall", "near",
                                                   "the", QString::fromUtf8("café"), "today"};
        // In a text file the angle brackets make no tag, so line is read as a word and the
        // brackets are left off.
        QTest::newRow("text page") << page("plain.txt", "Plain words here.\nA second <line>.\n")
                                   << QStringList {"Plain", "words", "here", "A", "second", "line"};
    }

    void marksTheWordsSpoken()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, words);
        frmMain *form = open(file);
        QVERIFY(form);

        click(form->ComTalke);
        QVERIFY(waitUntilSilent());
        QCOMPARE(m_log.heard, words);
        QCOMPARE(m_log.marked, m_log.heard);
        // The reading has ended: no mark is left, nor the layer they were in.
        QTRY_VERIFY(!state(form).layer);
    }

    // On an indented page of text, as licences are, the marks begin at the
    // first word of each line, never in the indentation before it.
    void marksLeaveTheIndentation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("spaces") << page("licence.txt",
            "    Terms of use.\n    The first term is short.\n"
            "    The second term runs on\n    over two lines.\n");
        QTest::newRow("tabs") << page("tabbed.txt",
            "\tTerms of use.\n\tThe first term is short.\n"
            "\tThe second term runs on\n\tover two lines.\n");
        QTest::newRow("preformatted page") << page("pre.htm",
            "<html><body><pre>\n      Terms of use.\n      The first term is short.\n"
            "      The second term runs on\n      over two lines.\n</pre></body></html>");
    }

    void marksLeaveTheIndentation()
    {
        QFETCH(QString, file);
        frmMain *form = open(file);
        QVERIFY(form);
        const qreal firstLetter = textLeft(form);
        QVERIFY(firstLetter > 20); // the indentation is there to be left out
        click(form->ComTalke);
        QSet<QString> sentences;
        // Starts at the text's edge and can only go down, so one mark that begins further left is
        // remembered to the end.
        qreal marksLeft = firstLetter;
        // The lambda is called anew on every poll: it samples the current marks and is true once
        // the voice has stopped. States without a layer or with a negative edge are passed over.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const PageHighlighter::State s = state(form);
                if (s.layer && s.sentenceLeft >= 0) {
                    // simplified collapses indentation and line breaks, so a sentence seen in
                    // several samples counts once.
                    sentences.insert(s.sentence.simplified());
                    marksLeft = qMin(marksLeft, s.sentenceLeft);
                }
                return !Voice().isSpeaking();
            }(),
            Patience);
        // The text has three sentences; with fewer seen, the edge would have gone unchecked for
        // some of it.
        QVERIFY2(sentences.size() >= 3, qPrintable(sentences.values().join(u'|')));
        QVERIFY2(marksLeft >= firstLetter - 0.5,
            qPrintable(
                QStringLiteral("marks from %1, text from %2").arg(marksLeft).arg(firstLetter)));
        QCOMPARE(m_log.marked, m_log.heard);
    }

    void pictureHasNoMarks()
    {
        frmMain *form = open(picture());
        QVERIFY(form);
        click(form->ComTalke);
        QVERIFY(waitUntilSilent());
        QVERIFY(m_log.heard.isEmpty());
        const PageHighlighter::State s = state(form);
        QVERIFY(!s.layer);
        QCOMPARE(s.marks, 0);
    }

    // Paused, the mark stays on the word heard last; resumed, it goes on from there.
    void pauseHoldsTheMark()
    {
        frmMain *form = open(page("long.htm", longPage()));
        QVERIFY(form);
        click(form->ComTalke);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() >= 4, Patience);
        click(form->ComStop);
        // Taken after the pause: this is the word the mark has to rest on. The mark may reach the
        // page a little later, hence the repeated check.
        const HeardWord held = Voice().heardWord();
        QTRY_COMPARE(state(form).word, m_log.reading.mid(held.start, held.length));
        const int marksAtPause = int(m_log.marked.size());
        QTest::qWait(800);
        QCOMPARE(m_log.marked.size(), marksAtPause);
        const PageHighlighter::State paused = state(form);
        QVERIFY(paused.layer);
        QCOMPARE(paused.word, m_log.reading.mid(held.start, held.length));

        click(form->ComResume);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() > marksAtPause, Patience);
        // marksAtPause is also the index of the first word after the resume. That word must lie
        // beyond the held one, so the held word is not marked twice.
        QVERIFY(m_log.words.at(marksAtPause).start > held.start);
        QCOMPARE(m_log.marked, m_log.heard);
    }

    // A page of many thousand words is tied to the reading away from the
    // window's events; its marks follow the voice from the first word.
    void marksAVeryLongPage()
    {
        QByteArray body;
        // About 48 characters and nine words a paragraph: some 33000 characters and 6300 words in
        // all, over the 30000 characters checked below.
        for (int i = 1; i <= 700; ++i)
            body += "<p>Paragraph " + QByteArray::number(i)
                + " tells of <b>rivers</b>, rain and the sea.</p>\n";
        frmMain *form = open(page("longest.htm", "<html><body>" + body + "</body></html>"));
        QVERIFY(form);
        QVERIFY(m_log.reading.size() > 30000);
        click(form->ComTalke);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() >= 6, Patience);
        QCOMPARE(m_log.heard.first(), QStringLiteral("Paragraph"));
        QCOMPARE(m_log.marked, m_log.heard);
        QTRY_VERIFY(state(form).layer);
    }

    // A page change takes the marks away; only a reading of the new page marks it.
    void pageChangeClearsTheMarks_data()
    {
        QTest::addColumn<bool>("autoRead");
        QTest::newRow("without auto read") << false;
        QTest::newRow("with auto read") << true;
    }

    void pageChangeClearsTheMarks()
    {
        QFETCH(bool, autoRead);
        frmMain *form = open(page("long.htm", longPage()));
        QVERIFY(form);
        form->ComAutoRead->setChecked(autoRead);
        click(form->ComTalke);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() >= 2, Patience);
        const QUrl first = form->WB->url();

        form->WB->navigate(m_dir.filePath(QStringLiteral("pages/long.htm"))); // as a link would
        QTRY_VERIFY(!form->readAlong->highlighter()->isShowing());
        m_log.heard.clear();
        m_log.marked.clear();
        // Row 0 is already current and setting it again would change nothing, so the selection is
        // taken away first.
        form->List1->setCurrentRow(-1);
        form->List1->setCurrentRow(0);
        QTRY_COMPARE(form->WB->url(), first); // the list hands the change on once done
        m_log.reading = form->WB->plainText();
        if (!autoRead) {
            QTest::qWait(800);
            QVERIFY(m_log.marked.isEmpty());
            QVERIFY(!state(form).layer);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() >= 2, Patience);
            // The new reading starts at the top of the page, not at the word where the old one
            // was.
            QCOMPARE(m_log.heard.first(), QStringLiteral("This"));
            QCOMPARE(m_log.marked, m_log.heard);
            QVERIFY(state(form).layer);
        }
    }

    // A sentence below the view is scrolled into it when its turn comes.
    void scrollsTheSentenceIntoView()
    {
        frmMain *form = open(page("tall.htm",
            "<html><body><p style=\"margin-bottom: 4000px\">Up here first.</p>"
            "<p>Then far down below.</p></body></html>"));
        QVERIFY(form);
        click(form->ComTalke);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.heard.contains(QStringLiteral("Then")), Patience);
        QTRY_VERIFY(state(form).wordInView);
        QVERIFY(waitUntilSilent());
        QCOMPARE(m_log.marked, m_log.heard);
    }

    // The option acts at once, both ways, and is kept for the next run.
    void optionTurnsItOff()
    {
        frmMain *form = open(page("long.htm", longPage()));
        QVERIFY(form);
        // One action serves both the page view and ComTalke, so its tick is the same in both
        // places.
        QAction *toggle = form->readAlong->toggleAction();
        QVERIFY(form->WB->actions().contains(toggle));
        QVERIFY(form->ComTalke->actions().contains(toggle));
        QVERIFY(toggle->isChecked());

        click(form->ComTalke);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() >= 2, Patience);
        toggle->trigger();
        QVERIFY(!form->readAlong->isOn());
        QVERIFY(!ReadAlongSetting::isOn());
        QTRY_VERIFY(!state(form).layer);
        // Counted once the layer has gone, so marks still on their way at the switch are not taken
        // for new ones.
        const int marks = int(m_log.marked.size());
        QTest::qWait(800);
        QCOMPARE(m_log.marked.size(), marks);

        // ComTalke is not clicked again: the marks must return to the reading that is still going
        // on.
        toggle->trigger();
        QVERIFY(ReadAlongSetting::isOn());
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() > marks, Patience);
        QTRY_VERIFY(state(form).layer);
        QCOMPARE(m_log.marked, m_log.heard);
    }

    void offFromTheStart()
    {
        // Has to come before open, as the started player takes the state of its action from the
        // setting.
        QVERIFY(ReadAlongSetting::setOn(false));
        frmMain *form = open(page("nested.htm", "<p>The <b>water</b> cycle.</p>"));
        QVERIFY(form);
        QVERIFY(!form->readAlong->toggleAction()->isChecked());
        click(form->ComTalke);
        // Shows that the voice did read, so the empty log further down is due to the option and
        // not to silence.
        QTRY_VERIFY_WITH_TIMEOUT(Voice().heardWord().isValid(), Patience);
        QVERIFY(waitUntilSilent());
        QVERIFY(m_log.marked.isEmpty());
        QVERIFY(!state(form).layer);
    }

    // The page's own scripts cannot reach the marks' script or the DOM
    // functions it calls.
    void pageScriptsCannotBreakIt()
    {
        // The page puts a dummy under the name orvantaReadAlong and breaks functions for measuring
        // and inserting. With its getClientRects in use no boxes would be found, which the check
        // for more than zero marks would show.
        frmMain *form = open(page("hostile.htm",
            "<html><body><p>Clouds <i>drift</i> slowly by.</p><script>"
            "window.orvantaReadAlong = {show() { return null; }};"
            "Range.prototype.getClientRects = () => [];"
            "document.createRange = null; Element.prototype.attachShadow = null;"
            "Node.prototype.append = null; Element.prototype.append = null;"
            "</script></body></html>"));
        QVERIFY(form);
        click(form->ComTalke);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.marked.size() >= 2, Patience);
        QTRY_VERIFY(state(form).marks > 0);
        QVERIFY(waitUntilSilent());
        QCOMPARE(m_log.heard, QStringList({"Clouds", "drift", "slowly", "by"}));
        QCOMPARE(m_log.marked, m_log.heard);
    }
};

ORVANTA_TEST_MAIN(tst_ReadAlong)
#include "tst_readalong.moc"
