/*
 * Checks the wizard step for video, music, picture and colours through the widgets a user would
 * touch. One set of fixture files, good, damaged and misnamed, is written before the first test
 * and shared by the rest; a new session with the step as active window is then opened for each
 * test and data row. Answers to file, colour and message dialogs are queued in the session before
 * the click that opens them, and an empty file or colour queue acts as a cancel. What was shown
 * and played is read back from the session's records.
 */
#include "AppFolder.h"
#include "FileFilter.h"
#include "FixtureFile.h"
#include "MusicBar.h"
#include "PictureButton.h"
#include "StretchedImage.h"
#include "TestMain.h"
#include "WizardSession.h"
#include "authoring/ColourLabel.h"
#include "authoring/CommonDialog.h"
#include "authoring/Forms.h"
#include "authoring/MediaPane.h"
#include "authoring/Module1.h"
#include "authoring/TitlePreview.h"
#include "authoring/frm1.h"
#include "authoring/frm2.h"
#include "authoring/frm3.h"
#include "authoring/frmStart.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Drives the real step 2 of a started wizard with QTest events and scripted dialogs.
class tst_frm2 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_app; // the application folder: click sound and agent
    QTemporaryDir m_files; // what the user browses for
    // Null between tests. Of the records made while the step opens, openStep2 clears the sounds
    // but not the prompts, so a dialog shown on opening would upset the tests that expect exactly
    // one.
    std::unique_ptr<WizardSession> m_session;

    // Joins the name to the fixture folder without looking whether such a file exists; tests use
    // it for missing files such as gone.avi too.
    QString file(const QString &name) const { return m_files.filePath(name); }
    static QString shortClip()
    {
        return QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/../player/fixtures/short.ogv");
    }

    // A second of a quiet tone, 8 kHz mono 16 bit.
    static QByteArray toneWav()
    {
        // One second is 8000 samples of two bytes, 16000 bytes of sound. The same rate goes into
        // the header below, so the length stays one second if it is changed.
        const int rate = 8000;
        QByteArray pcm;
        QDataStream samples(&pcm, QIODevice::WriteOnly);
        // QDataStream writes big-endian by default, while WAV wants the low byte first, in the
        // samples as well as in the header.
        samples.setByteOrder(QDataStream::LittleEndian);
        // 440 full waves spread over the samples; the peak of 2000 is far below the 32767 that 16
        // bits allow, which keeps the tone quiet.
        for (int i = 0; i < rate; ++i)
            samples << qint16(2000 * std::sin(i * 2 * M_PI * 440 / rate));
        QByteArray wav;
        QDataStream out(&wav, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        // writeRawData puts down the bare bytes; streaming the text with << would add a length in
        // front and spoil the header.
        out.writeRawData("RIFF", 4);
        // The RIFF size counts what follows its own eight bytes: 4 for WAVE, 24 for the format
        // chunk, 8 for the data chunk's head and then the samples. With 16000 bytes of samples
        // that is 16036.
        out << quint32(36 + pcm.size());
        out.writeRawData("WAVEfmt ", 8);
        // In order: a format chunk of 16 bytes, plain PCM, one channel, the rate, 16000 bytes per
        // second, two bytes per sample frame, 16 bits per sample.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
            << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(pcm.size());
        out.writeRawData(pcm.constData(), int(pcm.size()));
        return wav;
    }

    // One colour over the whole 8 by 6 picture, so a single pixel is enough to tell which file the
    // mock-up shows.
    static QImage filled(const QColor &colour)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Step 2 on screen, as after step 1's Next.
    frm2 *openStep2()
    {
        m_session = std::make_unique<WizardSession>();
        if (!m_session->start())
            return nullptr;
        Forms::step1(); // creates the other steps as a new wizard does
        // Hidden so that exit() can tell by its visibility whether leaving the step brought the
        // start window back.
        Forms::start()->hide();
        frm2 *form = Forms::step2();
        form->show();
        form->activateWindow();
        // Focus and key tests need an active window; a session that cannot provide one fails here
        // and callers see null.
        if (!QTest::qWaitForWindowActive(form))
            return nullptr;
        // Cleared last, so clickedOnce() counts the sounds of the test alone.
        m_session->sounds.played.clear();
        return form;
    }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Whether a Qt name filter "Desc (pattern pattern)" shows the file, matched in
    // the file system's own case as the file dialog matches.
    static bool shows(const QString &qtFilter, const QString &name)
    {
        // Cuts out what stands between the last opening bracket and the final character: "Videos
        // (*.avi *.mpg)" gives "*.avi *.mpg". Searching from the end keeps brackets in the
        // description from mattering.
        const qsizetype open = qtFilter.lastIndexOf(u'(');
        const QString patterns = qtFilter.mid(open + 1).chopped(1);
        for (const QString &pattern : patterns.split(u' ', Qt::SkipEmptyParts)) {
            // The expression covers the whole name and heeds letter case, so Talk.WEBM passes only
            // when the filter itself provides for capitals.
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                    .match(name)
                    .hasMatch())
                return true;
        }
        return false;
    }

    // Activates a control in one of three ways: "click" uses the mouse, "space" the Space key, and
    // every other word, "enter" in the tables, the Return key. Keys go to the control after it has
    // been given the focus.
    static void press(QWidget *w, const QString &how)
    {
        if (how == u"click") {
            click(w);
            return;
        }
        w->setFocus();
        QTest::keyClick(w, how == u"space" ? Qt::Key_Space : Qt::Key_Return);
    }

    static QColor textColour(const QLabel *label)
    {
        return label->palette().color(QPalette::WindowText);
    }

    static bool playing(const frm2 *form)
    {
        return form->MP->player()->playbackState() == QMediaPlayer::PlayingState;
    }

    // Compares the full list, so a missing sound and a second one both fail. It does not clear the
    // list; a test that has already clicked must do so before the click it wants to check.
    bool clickedOnce() const
    {
        return m_session->sounds.played
            == QList<QPair<QString, bool>> {{QStringLiteral("Mmove.wav"), true}};
    }

private slots:
    // Builds the files once for the whole run. The application folder is in place before the first
    // session starts and holds just the click sound and one agent;
    // movingBetweenStepsKeepsTheChoices relies on that agent being row 0 of step 1's list.
    void initTestCase()
    {
        QVERIFY(m_app.isValid() && m_files.isValid());
        writeFixtureFile(m_app.filePath(QStringLiteral("Mmove.wav")), toneWav());
        QVERIFY(QFile::copy(
            QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvi.Agent"), m_app.filePath("Orvi.Agent")));
        AppFolder::setPathForTesting(m_app.path());

        QVERIFY(filled(Qt::blue).save(file(QStringLiteral("blue.bmp")), "BMP"));
        QVERIFY(filled(Qt::yellow).save(file(QStringLiteral("previous.bmp")), "BMP"));
        QVERIFY(filled(Qt::red).save(file(QStringLiteral("red.gif")), "PNG")); // misnamed
        QVERIFY(filled(Qt::green).save(file(QStringLiteral("name with spaces.jpg")), "JPG"));
        QVERIFY(filled(Qt::cyan).save(file(QStringLiteral("sky.png")), "PNG"));
        QVERIFY(filled(Qt::magenta).save(file(QStringLiteral("photo.webp")), "WEBP"));
        writeFixtureFile(file(QStringLiteral("drawing.svg")),
            "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='6'>"
            "<rect width='8' height='6' fill='#0080ff'/></svg>\n");
        writeFixtureFile(file(QStringLiteral("notes.jpg")), "not a picture\n");
        writeFixtureFile(file(QStringLiteral("tone.wav")), toneWav());
        // A video by its header, its body damaged.
        writeFixtureFile(file(QStringLiteral("broken.avi")),
            QByteArray("RIFF\x00\x10\x00\x00"
                       "AVI LIST",
                16)
                + QByteArray(4080, 'x'));
        // One web page is written under three names, two honest and one ending in .avi, so that a
        // test can tell judging by content from judging by name.
        const QByteArray page("<!DOCTYPE html><html><head><title>Hello</title></head></html>\n");
        writeFixtureFile(file(QStringLiteral("intro.html")), page);
        writeFixtureFile(file(QStringLiteral("welcome.html")), page);
        writeFixtureFile(file(QStringLiteral("fake.avi")), page);
        writeFixtureFile(file(QStringLiteral("notes.txt")), "Water falls as rain.\n");
        writeFixtureFile(file(QStringLiteral("empty.ogv")), QByteArray());
        // Same bytes as tone.wav, so where the file system ignores letter case this overwrites the
        // file with itself and the tests still find both names.
        writeFixtureFile(file(QStringLiteral("TONE.WAV")), toneWav());
        QVERIFY(QFile::copy(shortClip(), file(QStringLiteral("clip.ogv"))));
        QVERIFY(QDir(m_files.path()).mkdir(QStringLiteral("folder.jpg")));
    }

    void cleanup() { m_session.reset(); }

    void cleanupTestCase() { AppFolder::setPathForTesting(QString()); }

    void browse_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer"); // a file name, "cancel", or "" for an empty name
        QTest::addColumn<bool>("taken");

        const QString video = QStringLiteral("clip.ogv");
        QTest::newRow("video") << 0 << "click" << video << true;
        QTest::newRow("video, Enter on the button") << 0 << "enter" << video << true;
        QTest::newRow("music") << 1 << "click" << QStringLiteral("tone.wav") << true;
        QTest::newRow("music, Space on the button") << 1 << "space"
                                                    << "tone.wav" << true;
        QTest::newRow("picture") << 2 << "click" << QStringLiteral("blue.bmp") << true;
        // Browse asks whether the file exists, not what it is: the name goes into the box while
        // the mock-up keeps its picture. The refusal comes later, from Next.
        QTest::newRow("not a picture") << 2 << "click" << QStringLiteral("notes.jpg") << true;
        QTest::newRow("video missing") << 0 << "click" << QStringLiteral("gone.avi") << false;
        QTest::newRow("music missing") << 1 << "click" << QStringLiteral("gone.mp3") << false;
        QTest::newRow("picture missing") << 2 << "click" << QStringLiteral("gone.bmp") << false;
        QTest::newRow("picture is a folder") << 2 << "click"
                                             << "folder.jpg" << false;
        // Differs from a cancel. Here an empty name is queued as the answer and ends up in the
        // shared FileName; a cancel queues nothing and leaves FileName as it was. Neither touches
        // the boxes.
        QTest::newRow("empty name") << 1 << "click" << QString() << false;
        QTest::newRow("video cancelled") << 0 << "click" << QStringLiteral("cancel") << false;
        QTest::newRow("picture cancelled") << 2 << "click" << QStringLiteral("cancel") << false;
    }

    // Browse offers the row's filter, opens where the last file was chosen, and
    // takes only a file that exists, into its own row.
    void browse()
    {
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(bool, taken);
        frm2 *form = openStep2();
        QVERIFY(form);
        const std::array<QLineEdit *, 3> boxes {form->Text1, form->Text2, form->Text3};
        // The first two names belong to no file, which setText does not mind; the third is a real
        // picture, so that the mock-up has something to lose.
        const QStringList before {file("old.avi"), file("old.mp3"), file("red.gif")};
        for (int i = 0; i < 3; ++i)
            boxes[i]->setText(before[i]);
        const QImage shownBefore = form->Image1->picture();
        // Without a picture to begin with, the later comparison would match one null image with
        // another and prove nothing.
        QVERIFY(!shownBefore.isNull());
        CommonDialog &dialog = Module1::SharedDialog();
        dialog.FileName = QStringLiteral("/earlier/Project.Ovd");
        const QString chosen = answer.isEmpty() ? QString() : file(answer);
        if (answer != u"cancel")
            m_session->prompts.files.enqueue(chosen);

        press(form->ComBrowse[row], how);

        // Indexed by row: video, music, picture. Description and pattern alternate between the
        // bars, so each string holds three filters. They are compared as the step passes them,
        // before they are turned into Qt's form.
        static const QStringList filters {
            QStringLiteral("All videos (*.AVI;*.MPG;*.MPEG;*.WMV;*.ASF;*.OGV;*.WEBM;*.MP4;*.MKV)"
                           "|*.AVI;*.MPG;*.MPEG;*.WMV;*.ASF;*.OGV;*.WEBM;*.MP4;*.MKV"
                           "|Videos (*.AVI;*.MPG;*.MPEG;*.WMV;*.ASF)|*.AVI;*.MPG;*.MPEG;*.WMV;*.ASF"
                           "|All files (*)|*"),
            QStringLiteral("All sounds (*.MP3;*.MP2;*.MID;*.WAV;*.OGG;*.OPUS;*.FLAC;*.M4A)"
                           "|*.MP3;*.MP2;*.MID;*.WAV;*.OGG;*.OPUS;*.FLAC;*.M4A"
                           "|Sounds (*.MP3;*.MP2;*.MID;*.WAV)|*.MP3;*.MP2;*.MID;*.WAV"
                           "|All files (*)|*"),
            QStringLiteral("All pictures (*.BMP;*.GIF;*.JPG;*.PNG;*.WEBP;*.SVG)"
                           "|*.BMP;*.GIF;*.JPG;*.PNG;*.WEBP;*.SVG"
                           "|Pictures (*.BMP;*.GIF;*.JPG)|*.BMP;*.GIF;*.JPG|All files (*)|*"),
        };
        QCOMPARE(m_session->prompts.shown.size(), 1);
        const ScriptedPrompts::Shown &shown = m_session->prompts.shown.constFirst();
        QCOMPARE(shown.kind, QStringLiteral("open"));
        QCOMPARE(shown.request.filter, filters[row]);
        // The last file, a project, is of no step 2 kind: only its folder is kept.
        QCOMPARE(shown.request.fileName, QString());
        QCOMPARE(shown.request.folder, QStringLiteral("/earlier"));
        QVERIFY(clickedOnce());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(boxes[i]->text(), i == row && taken ? chosen : before[i]);
        // The name stays for the next dialog, whether it was taken or not.
        QCOMPARE(
            dialog.FileName, answer == u"cancel" ? QStringLiteral("/earlier/Project.Ovd") : chosen);
        // The one row of the table that brings a new readable picture; in the others, including
        // the file that is not a picture, the earlier image must still be there.
        if (row == 2 && answer == u"blue.bmp")
            QCOMPARE(form->Image1->picture().pixelColor(0, 0), QColor(Qt::blue));
        else
            QCOMPARE(form->Image1->picture(), shownBefore);
    }

    // The names are matched against the filter patterns alone, so no such files need exist. Names
    // like film.Mkv and photo.WebP mix the cases, which a filter listing just the small and the
    // capital spelling would miss.
    void browseOffersWhatThePlayerPlays_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("first"); // shown by the dialog's first filter

        QTest::newRow("the demo's video") << 0 << "intro.ogv" << true;
        QTest::newRow("webm, capitals") << 0 << "Talk.WEBM" << true;
        QTest::newRow("mp4") << 0 << "phone.mp4" << true;
        QTest::newRow("mkv") << 0 << "film.Mkv" << true;
        QTest::newRow("avi, as before") << 0 << "old.avi" << true;
        QTest::newRow("a sound is no video") << 0 << "tone.ogg" << false;
        QTest::newRow("ogg") << 1 << "tune.ogg" << true;
        QTest::newRow("opus") << 1 << "voice.OPUS" << true;
        QTest::newRow("flac") << 1 << "choir.flac" << true;
        QTest::newRow("m4a") << 1 << "song.m4a" << true;
        QTest::newRow("wav, as before") << 1 << "tone.WAV" << true;
        QTest::newRow("a video is no sound") << 1 << "intro.ogv" << false;
        QTest::newRow("the demo's picture") << 2 << "sky.png" << true;
        QTest::newRow("webp") << 2 << "photo.WebP" << true;
        QTest::newRow("svg") << 2 << "drawing.svg" << true;
        QTest::newRow("bmp, as before") << 2 << "old.BMP" << true;
        QTest::newRow("a page is no picture") << 2 << "page.htm" << false;
    }

    // The first filter offers every format the player plays, in any letter
    // case; the classic list and every file follow.
    void browseOffersWhatThePlayerPlays()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(bool, first);
        frm2 *form = openStep2();
        QVERIFY(form);
        click(form->ComBrowse[row]); // cancelled
        QCOMPARE(m_session->prompts.shown.size(), 1);
        // The classic string with its bars is split into Qt name filters, one for each pair of
        // description and pattern; hence three.
        const QStringList offered
            = FileFilter::toQtFilters(m_session->prompts.shown.constFirst().request.filter);
        QCOMPARE(offered.size(), 3);
        QCOMPARE(shows(offered.first(), name), first);
        QVERIFY(shows(offered.last(), name));
    }

    // What counts is whether the name fits the row's filter, not which dialog it came from: the
    // same video is offered to the video row and not to the music row.
    void browseOffersTheLastFileOfItsKind_data()
    {
        QTest::addColumn<QString>("last"); // chosen in the dialog before
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a video to the video") << "clip.ogv" << 0 << true;
        QTest::newRow("a page to the video") << "welcome.html" << 0 << false;
        QTest::newRow("a video to the music") << "clip.ogv" << 1 << false;
        QTest::newRow("music to the music, capitals") << "TONE.WAV" << 1 << true;
        QTest::newRow("music to the picture") << "tone.wav" << 2 << false;
        QTest::newRow("a picture to the picture") << "sky.png" << 2 << true;
        QTest::newRow("a project to the picture") << "Nile.Ovd" << 2 << false;
    }

    // The last file chosen is offered again only by a dialog whose first filter
    // shows it; any other opens in its folder with no file chosen.
    void browseOffersTheLastFileOfItsKind()
    {
        QFETCH(QString, last);
        QFETCH(int, row);
        QFETCH(bool, offered);
        frm2 *form = openStep2();
        QVERIFY(form);
        Module1::SharedDialog().FileName = file(last);
        click(form->ComBrowse[row]); // cancelled
        QCOMPARE(m_session->prompts.shown.size(), 1);
        const FileDialogRequest asked = m_session->prompts.shown.constFirst().request;
        // The two fields replace each other: either the full path goes out with an empty folder,
        // or the folder goes out with an empty name.
        QCOMPARE(asked.fileName, offered ? file(last) : QString());
        QCOMPARE(asked.folder, offered ? QString() : m_files.path());
    }

    void browseOpensWithTheLastChoice()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        // Two answers for three clicks. The video chosen first is not offered to the music dialog,
        // the tone chosen there is offered on the next click, and the third dialog, left without
        // an answer, cancels and changes neither box.
        m_session->prompts.files << file(QStringLiteral("clip.ogv"))
                                 << file(QStringLiteral("tone.wav"));
        click(form->ComBrowse[0]);
        click(form->ComBrowse[1]);
        click(form->ComBrowse[1]); // cancelled
        const auto &shown = m_session->prompts.shown;
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].request.fileName, QString()); // a video is no music
        QCOMPARE(shown[2].request.fileName, file(QStringLiteral("tone.wav")));
        QCOMPARE(form->Text1->text(), file(QStringLiteral("clip.ogv")));
        QCOMPARE(form->Text2->text(), file(QStringLiteral("tone.wav")));
    }

    // An empty refusal means that Next goes on to step 3. The picture rows leave the last column
    // empty because the test ends for them before Preview is tried.
    void wrongKindsAreRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refused"); // what Next says; "" goes on
        QTest::addColumn<QString>("isInstead"); // what Preview adds it is

        QTest::newRow("a page as the video") << 0 << "intro.html"
                                             << "intro.html is not a video"
                                             << "a web page";
        QTest::newRow("a page named .avi") << 0 << "fake.avi"
                                           << "fake.avi is not a video"
                                           << "a web page";
        QTest::newRow("a sound as the video") << 0 << "tone.wav"
                                              << "tone.wav is not a video"
                                              << "a sound file";
        QTest::newRow("an empty video") << 0 << "empty.ogv"
                                        << "empty.ogv is not a video"
                                        << "an empty file";
        QTest::newRow("a video") << 0 << "clip.ogv"
                                 << ""
                                 << "";
        QTest::newRow("a picture as music") << 1 << "sky.png"
                                            << "sky.png is not a music file"
                                            << "a picture";
        QTest::newRow("text as music") << 1 << "notes.txt"
                                       << "notes.txt is not a music file"
                                       << "a text file";
        QTest::newRow("music") << 1 << "tone.wav"
                               << ""
                               << "";
        // The music row takes a video file too, though the first filter of its Browse dialog does
        // not show one; such a path can still be typed or pasted.
        QTest::newRow("a video's sound as music") << 1 << "clip.ogv"
                                                  << ""
                                                  << "";
        QTest::newRow("a sound as the picture") << 2 << "tone.wav"
                                                << "tone.wav is not a picture"
                                                << "";
        QTest::newRow("text named .jpg") << 2 << "notes.jpg"
                                         << "notes.jpg is not a picture"
                                         << "";
        QTest::newRow("a picture named .gif") << 2 << "red.gif"
                                              << ""
                                              << "";
    }

    // Next refuses a file the player cannot use in its row, telling it by its
    // content; Preview says what the file is instead of trying to play it.
    void wrongKindsAreRefused()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, refused);
        QFETCH(QString, isInstead);
        frm2 *form = openStep2();
        QVERIFY(form);
        QLineEdit *box = std::array<QLineEdit *, 3> {form->Text1, form->Text2, form->Text3}[row];
        box->setText(file(name));

        // The other two boxes are empty, so reaching step 3 also shows that a row may be left
        // blank.
        click(form->ComNext);
        if (refused.isEmpty()) {
            QVERIFY(m_session->prompts.messages().isEmpty());
            QVERIFY(Forms::step3()->isVisible());
            return;
        }
        QCOMPARE(m_session->prompts.messages().size(), 1);
        QCOMPARE(m_session->prompts.messages().constFirst().text, refused);
        QVERIFY(form->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), box);
        if (row == 2)
            return;
        m_session->prompts.shown.clear();
        click(form->ComPreview[row]);
        QCOMPARE(m_session->prompts.messages().size(), 1);
        // The refusal is repeated and the kind is added, as in "intro.html is not a video: it is a
        // web page".
        QCOMPARE(m_session->prompts.messages().constFirst().text,
            refused + QStringLiteral(": it is ") + isInstead);
        QCOMPARE(form->MP->URL(), QString());
    }

    // A file that exists but is no picture leaves the earlier image, "kept"; a path that leads to
    // no file, be it missing, a folder or empty, clears it, "nothing".
    void pictureBox_data()
    {
        QTest::addColumn<QString>("text"); // "@" stands for the fixture folder
        QTest::addColumn<QString>("shows"); // "new", "kept" or "nothing"

        QTest::newRow("bitmap") << "@/blue.bmp"
                                << "new";
        QTest::newRow("known by its content, not its name") << "@/red.gif"
                                                            << "new";
        QTest::newRow("jpeg, spaces in the name") << "@/name with spaces.jpg"
                                                  << "new";
        QTest::newRow("leading spaces trimmed") << "  @/blue.bmp"
                                                << "new";
        QTest::newRow("png") << "@/sky.png"
                             << "new";
        QTest::newRow("webp") << "@/photo.webp"
                              << "new";
        QTest::newRow("svg") << "@/drawing.svg"
                             << "new";
        QTest::newRow("not a picture") << "@/notes.jpg"
                                       << "kept";
        QTest::newRow("a sound") << "@/tone.wav"
                                 << "kept";
        QTest::newRow("missing") << "@/gone.bmp"
                                 << "nothing";
        QTest::newRow("a folder") << "@/folder.jpg"
                                  << "nothing";
        QTest::newRow("emptied") << ""
                                 << "nothing";
    }

    // A path pasted into the picture box: the mock-up shows it, stretched over
    // the pane; a file that is no picture leaves it as it was.
    void pictureBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, shows);
        frm2 *form = openStep2();
        QVERIFY(form);
        // Yellow appears in none of the table's pictures, so a new image is sure to differ from
        // this one.
        form->Text3->setText(file(QStringLiteral("previous.bmp")));
        const QImage previous = form->Image1->picture();
        QVERIFY(!previous.isNull());

        // replace() changes text itself, so the checks below already see the real path in place of
        // "@".
        form->Text3->setText(text.replace(u'@', m_files.path()));

        QCOMPARE(form->Text3->text(), text.trimmed());
        const QImage now = form->Image1->picture();
        if (shows == u"nothing") {
            QVERIFY(now.isNull());
        } else if (shows == u"kept") {
            QCOMPARE(now, previous);
        } else {
            // The file is loaded again for comparison instead of expecting the colour it was drawn
            // in, since JPEG may shift colours a little.
            QImage expected;
            QVERIFY(expected.load(text.trimmed()));
            QCOMPARE(now.pixelColor(3, 3), expected.pixelColor(3, 3));
            QVERIFY(now != previous);
        }
        QCOMPARE(form->Image1->geometry(), form->Viewing->rect());
        QVERIFY(m_session->prompts.shown.isEmpty());
    }

    void pictureTypedKeyByKey()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        form->Text3->setFocus();
        const QString path = file(QStringLiteral("blue.bmp"));
        for (int i = 0; i < path.size(); ++i) {
            // Checked before each key: every shorter path names a folder or nothing, so the
            // picture may appear only with the last letter.
            QVERIFY2(form->Image1->picture().isNull(), qPrintable(form->Text3->text()));
            // This overload takes a plain char, so the temporary folder's path has to be made of
            // simple Latin characters.
            QTest::keyClick(form->Text3, path.at(i).toLatin1());
        }
        QCOMPARE(form->Text3->text(), path);
        QCOMPARE(form->Image1->picture().pixelColor(0, 0), QColor(Qt::blue));
        // One key more and the path names nothing.
        QTest::keyClick(form->Text3, 'x');
        QVERIFY(form->Image1->picture().isNull());
    }

    void initialColours()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        // In index order: title, its shadow, second title, background. The first three colour the
        // labels of the mock-up, the fourth the pane behind them, which is why the loop over LView
        // stops at three.
        const QColor expected[4]
            = {QColor(0, 0, 0), QColor(128, 128, 0), QColor(11, 111, 98), QColor(216, 181, 18)};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form->colour(i), expected[i]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(textColour(form->LView[i]), expected[i]);
        QCOMPARE(form->Viewing->background(), expected[3]);
    }

    void chooseColour_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("ok");

        QTest::newRow("title") << 0 << "click" << true;
        QTest::newRow("shadow, Space") << 1 << "space" << true;
        QTest::newRow("second title, Enter") << 2 << "enter" << true;
        QTest::newRow("background") << 3 << "click" << true;
        QTest::newRow("title cancelled") << 0 << "click" << false;
        QTest::newRow("background cancelled") << 3 << "enter" << false;
    }

    // The dialog starts from the label's colour; OK recolours the label and the
    // mock-up, cancel changes nothing; the colour flags stay afterwards.
    void chooseColour()
    {
        QFETCH(int, index);
        QFETCH(QString, how);
        QFETCH(bool, ok);
        frm2 *form = openStep2();
        QVERIFY(form);
        const QColor start[4]
            = {form->colour(0), form->colour(1), form->colour(2), form->colour(3)};
        // Equal to none of the four starting colours, so a change shows whichever label is
        // pressed.
        const QColor picked(12, 34, 56);
        if (ok)
            m_session->prompts.colours.enqueue(picked);

        press(form->LColor[index], how);

        QCOMPARE(m_session->prompts.shown.size(), 1);
        QCOMPARE(m_session->prompts.shown[0].kind, QStringLiteral("colour"));
        QCOMPARE(m_session->prompts.shown[0].colour, start[index]);
        QCOMPARE(Module1::SharedDialog().Flags, 15);
        QVERIFY(clickedOnce());
        for (int i = 0; i < 4; ++i) {
            // The picked colour is expected at the pressed index and only after OK; the other
            // three, and all four after a cancel, keep their start.
            const QColor expected = ok && i == index ? picked : start[i];
            QCOMPARE(form->colour(i), expected);
            QCOMPARE(form->LColor[i]->colour(), expected);
            if (i < 3)
                QCOMPARE(textColour(form->LView[i]), expected);
            else
                QCOMPARE(form->Viewing->background(), expected);
        }
    }

    // Opening a project sets the colours this way, without any dialog.
    void setColourRefreshesTheMockUp()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        const QColor colours[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
        for (int i = 0; i < 4; ++i)
            form->setColour(i, colours[i]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form->colour(i), colours[i]);
        QCOMPARE(textColour(form->LView[0]), colours[0]);
        QCOMPARE(textColour(form->LView[1]), colours[1]);
        QCOMPARE(textColour(form->LView[2]), colours[2]);
        QCOMPARE(form->Viewing->background(), colours[3]);
        QVERIFY(m_session->prompts.shown.isEmpty());
        QVERIFY(m_session->sounds.played.isEmpty());
        // A later choice starts from what was set.
        click(form->LColor[2]);
        QCOMPARE(m_session->prompts.shown.constLast().colour, colours[2]);
    }

    void preview_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path"); // "@" stands for the fixture folder
        QTest::addColumn<bool>("plays");

        QTest::newRow("video") << 0 << "@/clip.ogv" << true;
        QTest::newRow("music") << 1 << "@/tone.wav" << true;
        QTest::newRow("video empty") << 0 << "" << false;
        QTest::newRow("music empty") << 1 << "" << false;
        QTest::newRow("video missing") << 0 << "@/gone.ogv" << false;
        QTest::newRow("music is a folder") << 1 << "@/folder.jpg" << false;
    }

    // Preview plays its row's file once; without a file it unloads whatever played.
    void preview()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(bool, plays);
        frm2 *form = openStep2();
        QVERIFY(form);
        (index == 0 ? form->Text1 : form->Text2)->setText(path.replace(u'@', m_files.path()));
        if (!plays) {
            // Something plays already, so stopping it shows.
            form->MP->setURL(file(QStringLiteral("tone.wav")));
            // Waits until the tone really plays; a stopped state afterwards would otherwise prove
            // nothing.
            QTRY_VERIFY(playing(form));
        }
        QMediaPlayer *player = form->MP->player();
        // Connected before the click so that no early position is lost.
        QSignalSpy progress(player, &QMediaPlayer::positionChanged);

        click(form->ComPreview[index]);

        QVERIFY(clickedOnce());
        if (plays) {
            QCOMPARE(form->MP->URL(), path);
            QCOMPARE(player->loops(), 1);
            // Searches the recorded positions instead of the current state, because a short clip
            // may have ended by the time it is looked at. A position of 0 does not count, as it
            // says nothing about progress.
            QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(progress.cbegin(), progress.cend(),
                    [](const QList<QVariant> &args) { return args.at(0).toLongLong() > 0; }),
                10000);
        } else {
            QCOMPARE(form->MP->URL(), QString());
            QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
        }
        // Lets events that are still queued run, so that a late message would be on record before
        // the check.
        QTest::qWait(0);
        QVERIFY(m_session->prompts.shown.isEmpty());
    }

    // The pane's own bar: pause, play on, stop, and the volume it starts at.
    void paneControls()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        // Looks up the visible control at each use, so the test does not care whether Play and
        // Pause are one button renamed or two that take turns. Returns null when there is none.
        const auto control = [form](const QString &name) -> QWidget * {
            for (QWidget *w : form->MP->findChildren<QWidget *>()) {
                if (w->accessibleName() == name && w->isVisible())
                    return w;
            }
            return nullptr;
        };
        // With nothing loaded there is nothing to play or stop, so both buttons are there but
        // disabled.
        QVERIFY(control("Play") && !control("Play")->isEnabled());
        QVERIFY(control("Stop") && !control("Stop")->isEnabled());
        auto *volume = qobject_cast<QSlider *>(control("Volume"));
        QVERIFY(volume && volume->value() == 50);
        // The audio output counts from 0 to 1, so the slider's 50 must arrive there as 0.5.
        QCOMPARE(form->MP->bar()->output()->volume(), 0.5f);

        form->Text2->setText(file(QStringLiteral("tone.wav")));
        click(form->ComPreview[1]);
        QTRY_VERIFY(playing(form));
        QMediaPlayer *player = form->MP->player();
        click(control("Pause"));
        QCOMPARE(player->playbackState(), QMediaPlayer::PausedState);
        click(control("Play"));
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        click(control("Stop"));
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
        QCOMPARE(form->MP->URL(), file(QStringLiteral("tone.wav"))); // stopped, still loaded
        QVERIFY(control("Play")->isEnabled());
    }

    void editingThePathStopsThePreview_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("video box") << 0;
        QTest::newRow("music box") << 1;
    }

    void editingThePathStopsThePreview()
    {
        QFETCH(int, index);
        frm2 *form = openStep2();
        QVERIFY(form);
        QLineEdit *box = index == 0 ? form->Text1 : form->Text2;
        box->setText(file(index == 0 ? QStringLiteral("clip.ogv") : QStringLiteral("tone.wav")));
        click(form->ComPreview[index]);
        QTRY_VERIFY(playing(form));

        box->setFocus();
        // End places the cursor behind the last letter with nothing selected, so Backspace takes
        // off one character and "clip.ogv" becomes "clip.og".
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);

        // No waiting here: playback has to stop while the key press is still being handled.
        QVERIFY(!playing(form));
        QCOMPARE(form->MP->URL(), QString());
    }

    void unplayableFileIsReported()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        // The header makes it pass as a video, so Preview hands it to the player and it is the
        // player that fails. fake.avi would be stopped earlier by the check of its kind.
        form->Text1->setText(file(QStringLiteral("broken.avi")));
        QMediaPlayer *player = form->MP->player();
        // Counts the player's own errors. The test gives a second one up to three seconds to
        // arrive and then checks that there is still one message; if no second error comes, the
        // test goes on just the same.
        QSignalSpy errors(player, &QMediaPlayer::errorOccurred);
        click(form->ComPreview[0]);
        QTRY_COMPARE_WITH_TIMEOUT(m_session->prompts.messages().size(), 1, 10000);
        // GStreamer follows its first error with another one; still one message.
        (void)QTest::qWaitFor([&errors] { return errors.count() >= 2; }, 3000);
        QCoreApplication::processEvents();
        QCOMPARE(m_session->prompts.messages().size(), 1);
        const ScriptedPrompts::Shown shown = m_session->prompts.messages().constFirst();
        QCOMPARE(shown.text, QStringLiteral("Can't play file!"));
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
        QCOMPARE(shown.icon, Prompts::Icon::Critical);
        QVERIFY(!shown.title.isEmpty()); // the player's description of the error
        QVERIFY(form->isVisible());

        // Each new try is told again.
        click(form->ComPreview[0]);
        // The limit of one message holds for one try: the second click adds a second message.
        QTRY_COMPARE_WITH_TIMEOUT(m_session->prompts.messages().size(), 2, 10000);
    }

    // Step 1 -> 2 -> 3 -> 2 -> 1 -> 2: the paths and colours stay, and leaving
    // the step stops its preview.
    void movingBetweenStepsKeepsTheChoices()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        const QString video = file(QStringLiteral("clip.ogv"));
        const QString music = file(QStringLiteral("tone.wav"));
        const QString picture = file(QStringLiteral("blue.bmp"));
        form->Text1->setText(video);
        form->Text2->setText(music);
        form->Text3->setText(picture);
        form->setColour(1, Qt::cyan);
        form->setColour(3, Qt::darkRed);
        click(form->ComPreview[1]);
        QTRY_VERIFY(playing(form));
        // The Preview click left its own sound in the list; it has to go before clickedOnce() can
        // judge Next.
        m_session->sounds.played.clear();

        click(form->ComNext);
        QVERIFY(clickedOnce());
        QVERIFY(!playing(form));
        QVERIFY(Forms::step3()->isVisible());
        QVERIFY(!form->isVisible());
        Module1::PreviousStep(Forms::step3());
        QVERIFY(form->isVisible());

        click(form->ComBack);
        frm1 *step1 = Forms::step1();
        QVERIFY(step1->isVisible());
        QVERIFY(!form->isVisible());
        // openStep2 went past step 1 without filling it in, and its Next goes no further without
        // title, voice and agent.
        step1->Text1->setText(QStringLiteral("A project"));
        step1->selectVoice(0);
        step1->selectAgent(0);
        click(step1->ComNext);

        // The same object must come back; a step built anew would start with empty boxes and its
        // initial colours.
        QCOMPARE(Forms::step2(), form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->Text1->text(), video);
        QCOMPARE(form->Text2->text(), music);
        QCOMPARE(form->Text3->text(), picture);
        QCOMPARE(form->Image1->picture().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(form->colour(1), QColor(Qt::cyan));
        QCOMPARE(form->Viewing->background(), QColor(Qt::darkRed));
        QCOMPARE(form->colour(0), QColor(0, 0, 0));
        QVERIFY(m_session->prompts.shown.isEmpty());
    }

    void exit_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("stays") << false;
        QTest::newRow("leaves") << true;
    }

    void exit()
    {
        QFETCH(bool, yes);
        frm2 *form = openStep2();
        QVERIFY(form);
        form->Text1->setText(QStringLiteral("kept"));
        m_session->prompts.answers.enqueue(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
        click(form->ComExit);
        QVERIFY(clickedOnce());
        QCOMPARE(m_session->prompts.messages().size(), 1);
        QCOMPARE(m_session->prompts.messages()[0].text, QStringLiteral("Do you wish to exit?"));
        // After Yes the step no longer exists, so form is used again only in the branch for No.
        QCOMPARE(Forms::stepExists(2), !yes);
        QCOMPARE(Forms::start()->isVisible(), yes);
        if (!yes) {
            QVERIFY(form->isVisible());
            QCOMPARE(form->Text1->text(), QStringLiteral("kept"));
        }
    }

    // Screen readers find every control by name, and Tab visits them in
    // reading order: the three rows, the colours, the media pane, the bar.
    void namesAndTabOrder()
    {
        frm2 *form = openStep2();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Step 2: Video, Music and Colors"));
        QCOMPARE(form->Text1->accessibleName(), QStringLiteral("Start Video"));
        QCOMPARE(form->Text2->accessibleName(), QStringLiteral("Background music"));
        QCOMPARE(form->Text3->accessibleName(), QStringLiteral("Background picture"));
        for (QLineEdit *box : {form->Text1, form->Text2, form->Text3})
            QCOMPARE(box->maxLength(), 500);
        const QStringList colourNames {"Project title colour", "Project title shadow colour",
            "Second title colour", "Background colour"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form->LColor[i]->accessibleName(), colourNames[i]);
        QCOMPARE(form->Viewing->accessibleName(), QStringLiteral("Title preview"));
        QCOMPARE(form->LView[0]->text(), QStringLiteral("Project title"));
        QCOMPARE(form->LView[1]->text(), QStringLiteral("Project title"));
        QCOMPARE(form->LView[2]->text(), QStringLiteral("Second title"));
        QCOMPARE(form->LView[1]->y() - form->LView[0]->y(), 3); // 45 twips
        QCOMPARE(form->ComBack->accessibleName(), QStringLiteral("Previous"));
        QCOMPARE(form->ComNext->accessibleName(), QStringLiteral("Next"));
        QCOMPARE(form->ComExit->accessibleName(), QStringLiteral("Exit"));
        // Named by their tool tips; the row each acts on is its description.
        QSet<QString> rows;
        for (PictureButton *b : form->ComBrowse) {
            QCOMPARE(b->accessibleName(), QStringLiteral("Browse"));
            rows << b->accessibleDescription();
        }
        for (PictureButton *b : form->ComPreview) {
            QCOMPARE(b->accessibleName(), QStringLiteral("Preview"));
            rows << b->accessibleDescription();
        }
        // Browse and Preview of one row share their description, so the set ends with one entry
        // for each of the three rows.
        QCOMPARE(rows.size(), 3);
        QVERIFY(form->MP->bar()->controls() == MusicBar::Controls::Full);

        // The third row has two stops instead of three, since a picture has no Preview button. The
        // media pane's controls are left out here and located separately.
        const QList<QWidget *> expected {form->Text1, form->ComPreview[0], form->ComBrowse[0],
            form->Text2, form->ComPreview[1], form->ComBrowse[1], form->Text3, form->ComBrowse[2],
            form->LColor[0], form->LColor[1], form->LColor[2], form->LColor[3], form->ComExit,
            form->ComBack, form->ComNext};
        form->Text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form->Text1);
        QList<QWidget *> visited {form->Text1};
        // Number of controls visited before the first one inside the pane; stays -1 if Tab does
        // not get there, and the last check then fails. The expected value is 12: eight stops in
        // the rows and four colours.
        qsizetype paneAt = -1;
        // Ends when the focus is back at Text1; the limit of 40 stops a Tab chain that does not
        // close.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (now == form->Text1)
                break;
            if (!form->MP->isAncestorOf(now))
                visited << now;
            else if (paneAt < 0)
                paneAt = visited.size();
        }
        QCOMPARE(visited, expected);
        // The media pane's controls come between the colours and the bar.
        QCOMPARE(paneAt, expected.indexOf(form->ComExit));
    }
};

ORVANTA_TEST_MAIN(tst_frm2)
#include "tst_frm2.moc"
