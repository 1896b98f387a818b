/*
 * Exports small generated shows with the player's command line in a child process and checks the
 * result against a plan worked out from the same project. Typically project() writes a show into
 * the shared temporary folder, exportVideo() runs the player, and discover(), decode() and
 * readWebVtt() read back what it made. The expected times come from ShowScript, PageText and
 * PageReading, whose page lengths are summed into a list of page starts and turned into frame and
 * sample positions. Page list, caption and length text tests call their classes directly instead.
 * GStreamer is started once in initTestCase(), before this process uses it.
 */
#include "AgentPortrait.h"
#include "AppFolder.h"
#include "ByteArguments.h"
#include "CaptionCues.h"
#include "DataFolder.h"
#include "ExportTarget.h"
#include "FixtureFile.h"
#include "GstRuntime.h"
#include "MediaDecoder.h"
#include "MediaPipeline.h"
#include "NarrationFixture.h"
#include "PageReading.h"
#include "PageText.h"
#include "ProjectFixture.h"
#include "ShowScript.h"
#include "SmallDisk.h"
#include "SpeechEngine.h"
#include "SpeechRecorder.h"
#include "SpeechRecording.h"
#include "TestMain.h"
#include "VideoCommandLine.h"
#include "VideoEncoder.h"
#include "WindowPicture.h"

#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Width = 640;
constexpr int Height = 360;
// One frame lasts 40 ms. The tests turn a time into a frame index with ms * Fps / 1000, so 1000 ms
// is frame 25.
constexpr int Fps = 25;

// What a video file holds, as GStreamer finds it.
struct Streams
{
    // The counts stay 0 when nothing can be read, so a missing or broken video fails the
    // comparisons that follow.
    int videos = 0;
    int sounds = 0;
    QSize size;
    qint64 durationMs = 0;
};

Streams discover(const QString &path)
{
    Streams s;
    GError *error = nullptr;
    // The time limit is in nanoseconds, hence the GST_SECOND factor: a file that cannot be
    // analysed gives up after 20 seconds.
    GstDiscoverer *discoverer = gst_discoverer_new(20 * GST_SECOND, &error);
    if (!discoverer)
        return s;
    // The discoverer wants a URI, not a path; the encoded form escapes spaces and other special
    // characters.
    GstDiscovererInfo *info = gst_discoverer_discover_uri(
        discoverer, QUrl::fromLocalFile(path).toEncoded().constData(), &error);
    if (info) {
        s.durationMs = qint64(gst_discoverer_info_get_duration(info) / GST_MSECOND);
        GList *videos = gst_discoverer_info_get_video_streams(info);
        for (GList *v = videos; v; v = v->next) {
            ++s.videos;
            auto *stream = GST_DISCOVERER_VIDEO_INFO(v->data);
            // With several video streams the last one's size remains, so the size means something
            // just together with a count of 1.
            s.size = QSize(int(gst_discoverer_video_info_get_width(stream)),
                int(gst_discoverer_video_info_get_height(stream)));
        }
        // Frees the list and the references it holds on the stream infos; g_list_free() alone
        // would leak those.
        gst_discoverer_stream_info_list_free(videos);
        GList *sounds = gst_discoverer_info_get_audio_streams(info);
        s.sounds = int(g_list_length(sounds));
        gst_discoverer_stream_info_list_free(sounds);
        gst_discoverer_info_unref(info);
    }
    if (error)
        g_error_free(error);
    g_object_unref(discoverer);
    return s;
}

// Every frame and all the sound of a video.
struct Decoded
{
    QList<QImage> frames;
    std::vector<qint16> sound; // 48 kHz stereo
};

Decoded decode(const QString &path)
{
    Decoded d;
    MediaDecoder decoder;
    // A file that cannot be opened gives an empty result, which callers notice by the number of
    // frames or samples.
    if (!decoder.open(path, QSize(Width, Height), Fps))
        return d;
    QImage frame;
    QByteArray sound;
    // Frames and sound arrive interleaved. Any other piece ends the loop, the end and a failure
    // alike, and what was decoded until then is returned.
    for (auto piece = decoder.next(&frame, &sound);
         piece == MediaDecoder::Piece::Frame || piece == MediaDecoder::Piece::Sound;
         piece = decoder.next(&frame, &sound)) {
        if (piece == MediaDecoder::Piece::Frame)
            d.frames << frame;
        else
            d.sound.insert(d.sound.end(), reinterpret_cast<const qint16 *>(sound.constData()),
                reinterpret_cast<const qint16 *>(sound.constData()) + sound.size() / 2);
    }
    return d;
}

// The left channel of [fromMs, fromMs + ms).
std::vector<double> soundAt(const Decoded &d, qint64 fromMs, qint64 ms)
{
    std::vector<double> out;
    // Counts sample pairs, not single values: at 48 kHz, 300 ms starts at pair 14400, which is
    // index 28800 in the interleaved data.
    const qint64 first = fromMs * VideoEncoder::SampleRate / 1000;
    const qint64 count = ms * VideoEncoder::SampleRate / 1000;
    // A stretch that runs past the end is cut short, so the result may hold fewer samples than
    // asked for, or none.
    for (qint64 i = first; i < first + count && 2 * i < qint64(d.sound.size()); ++i)
        out.push_back(d.sound[size_t(2 * i)]);
    return out;
}

double rms(const std::vector<double> &x)
{
    double sum = 0;
    for (double v : x)
        sum += v * v;
    // Silence and an empty stretch both give 0; the test for empty avoids dividing by zero.
    return x.empty() ? 0 : std::sqrt(sum / double(x.size()));
}

// What lies above about a kilohertz: the change from one sample to the next.
double highRms(const std::vector<double> &x)
{
    // The difference acts as a simple high-pass filter. At 48 kHz a 150 Hz tone keeps about 2% of
    // its amplitude and a 3 kHz tone about 39%, so the voice stands out against the low music.
    std::vector<double> change;
    for (size_t i = 1; i < x.size(); ++i)
        change.push_back(x[i] - x[i - 1]);
    return rms(change);
}

// The strength of one frequency (Goertzel).
double toneLevel(const std::vector<double> &x, double hz)
{
    // The phase step of the wanted frequency from one sample to the next, in radians.
    const double w = 2 * M_PI * hz / VideoEncoder::SampleRate;
    double s1 = 0, s2 = 0;
    // A two-step recursion that resonates at the wanted frequency; the last two states are enough
    // to work out the strength there.
    for (double v : x) {
        const double s = v + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Divided by the length, a steady sine of amplitude A over whole periods gives about A / 2. No
    // samples give 0 / 0, which is NaN and makes the comparisons in the tests fail.
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / double(x.size());
}

// How much of a picture is dark, from 0 to 1: the inside of an open mouth.
double darkness(const QImage &picture)
{
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 110;
    }
    // A null picture counts as not dark at all. Frames past the end of the video come as null
    // pictures, since callers fetch them with QList::value().
    return picture.isNull() ? 0 : double(dark) / (picture.width() * picture.height());
}

QRgb colourAt(const QImage &frame, const QPoint &at)
{
    return frame.pixel(at);
}

// Compares each channel by itself and leaves room for the loss of lossy video coding. A red of
// 0xd0 = 208 matches anything from 169 to 247.
bool near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40
        && std::abs(qBlue(a) - b.blue()) < 40;
}

// A mono WAV file at 48 kHz of n samples.
QByteArray monoWav(int n, const std::function<qint16(int)> &sample)
{
    const int rate = 48000;
    QByteArray data;
    for (int i = 0; i < n; ++i) {
        const qint16 v = sample(i);
        // Samples and header numbers are copied in the machine's own byte order. RIFF is
        // little-endian, so this relies on a little-endian machine.
        data.append(reinterpret_cast<const char *>(&v), 2);
    }
    QByteArray wav("RIFF");
    auto put32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size counts all that follows it: 4 bytes of "WAVE", 8 + 16 of the fmt chunk and 8
    // of the data header make 36, plus the samples.
    put32(36 + quint32(data.size()));
    wav += "WAVEfmt ";
    // The fmt chunk has 16 bytes: PCM as the format, one channel, the sample rate, bytes per
    // second, bytes per sample frame and bits per sample. The two ones in a row are different
    // fields.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(quint32(data.size()));
    return wav + data;
}

// A low tone: music with nothing above a kilohertz.
QByteArray lowTone(int hz, double seconds, int amplitude)
{
    return monoWav(int(48000 * seconds),
        [&](int i) { return qint16(amplitude * std::sin(2 * M_PI * hz * i / 48000.0)); });
}

// Where sound begins after a stretch of silence, in seconds.
std::vector<double> onsets(const std::vector<double> &x, double threshold)
{
    std::vector<double> out;
    // Starts a whole second before the first sample, so that sound right at the beginning counts
    // as an onset.
    qint64 lastHeard = -VideoEncoder::SampleRate;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) < threshold)
            continue;
        // A new onset needs more than 20 ms of quiet, 960 samples at 48 kHz. The zero crossings
        // inside a 1 kHz beep last far less than a millisecond and do not split it.
        if (qint64(i) - lastHeard > VideoEncoder::SampleRate / 50)
            out.push_back(double(i) / VideoEncoder::SampleRate);
        // Moves on with each loud sample, so the gap is measured from the end of the last sound
        // and not from its start.
        lastHeard = qint64(i);
    }
    return out;
}

QStringList leftovers(const QString &video)
{
    QStringList left;
    // Looks beside both the video and its captions for files named like ".show.webm.part-...". The
    // leading dot hides them, so the listing has to ask for hidden files too.
    for (const QFileInfo out : {QFileInfo(video), QFileInfo(CaptionCues::webVttPath(video))})
        left += QDir(out.path())
                    .entryList({QStringLiteral(".%1.part-*").arg(out.fileName())},
                        QDir::Files | QDir::Hidden);
    return left;
}

// The cues of a WebVTT file: start, end and text, in milliseconds.
QList<CaptionCues::Cue> readWebVtt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The first line must be the bare signature. Otherwise no cues are returned, which callers see
    // as a wrong count.
    if (lines.value(0) != u"WEBVTT")
        return {};
    // Demands the full form with hours and nothing after the second time, so a line with cue
    // settings would not count as a cue.
    static const QRegularExpression times(QStringLiteral(
        "^(\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3}) --> (\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3})$"));
    QList<CaptionCues::Cue> cues;
    // Stops one line early because the text is taken from the line after the times. Just that one
    // line is kept, so a cue spread over several lines would come back shortened.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto m = times.match(lines[i]);
        if (!m.hasMatch())
            continue;
        // Takes the number of the first of four capture groups, hours to milliseconds: group 1 for
        // the start, group 5 for the end. "01:02:03.045" becomes ((1 * 60 + 2) * 60 + 3) * 1000 +
        // 45 = 3723045.
        const auto ms = [&m](int from) {
            return ((m.captured(from).toLongLong() * 60 + m.captured(from + 1).toLongLong()) * 60
                       + m.captured(from + 2).toLongLong())
                * 1000
                + m.captured(from + 3).toLongLong();
        };
        cues.append({ms(1), ms(5), lines[i + 1]});
    }
    return cues;
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A program that cannot be started, takes over ten seconds, crashes or returns something other
    // than 0 counts as failed.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// orvaplay --export-video: what the video shows and sounds like, and that
// whatever goes wrong leaves no video, or half of one, behind.
class tst_VideoExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the projects, so that the shows of different tests lie side by side in the shared
    // folder without overwriting each other.
    int m_projects = 0;

    struct Run
    {
        // Stays -1 when the player crashed, could not be started or ran out of time, so it can be
        // told from any exit code.
        int status = -1;
        QString errors;
    };

    // Puts --export-video in front, so callers pass just what follows it. A player still running
    // after four minutes is killed when the QProcess is destroyed, and its status stays -1.
    static Run exportVideo(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"),
            QStringList {QStringLiteral("--export-video")} + arguments);
        Run r;
        if (p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit)
            r.status = p.exitCode();
        r.errors = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // A welcome page of its own colour, a page read aloud, a picture page
    // that is not read, a low tone for music and the agent Orvi.
    QString project(std::function<void(ProjectFixture &)> change = {}, int riverSentences = 1)
    {
        // The defaults come first, then the caller's change, then the writing. So a change can
        // drop or replace anything that goes into the project file, but not the page files, which
        // are written afterwards.
        ProjectFixture f;
        f.welcomePage = QStringLiteral("welcome.htm");
        f.pages = {{QStringLiteral("River"), QStringLiteral("river.htm")},
            {QStringLiteral("Sky"), QStringLiteral("sky.png")}};
        f.agentFile = QStringLiteral("Orvi.Agent");
        f.speed = 260;
        f.music = QStringLiteral("tone.wav");
        const QString tone = m_dir.filePath(QStringLiteral("tone.wav"));
        // The tone is made once and shared by the projects. Its 2.5 s hold 375 whole periods of
        // 150 Hz, so it can loop without a jump in the wave.
        if (!QFileInfo::exists(tone))
            writeFixtureFile(tone, lowTone(150, 2.5, 8000));
        f.dataFiles[f.music] = tone;
        if (change)
            change(f);
        const QString path = f.write(m_dir.path(), QStringLiteral("Show %1.Ovd").arg(++m_projects));
        // The folder name comes with its trailing slash, so file names are appended to it
        // directly.
        const QString data = DataFolder::forProject(path);
        writeFixtureFile(data + QStringLiteral("welcome.htm"),
            "<body style=\"background:#d02020\"><p>Hello and welcome.</p></body>");
        // Each page has a background colour of its own, by which the tests tell from a frame which
        // page is shown.
        QByteArray river = "<body style=\"background:#20b040\">";
        // More sentences make the page longer to read and so the export longer to run; refused()
        // uses this to have time to interrupt one.
        for (int i = 0; i < riverSentences; ++i)
            river += "<p>Rivers carry water from the hills all the way down to the sea, and the "
                     "sea sends it back as rain.</p>";
        writeFixtureFile(data + QStringLiteral("river.htm"), river + "</body>");
        QImage sky(1600, 1200, QImage::Format_RGB32);
        sky.fill(QColor(0x20, 0x40, 0xd0));
        sky.save(data + QStringLiteral("sky.png"));
        return path;
    }

    // Where the agent's mouth lies in a frame of the video.
    static QRect mouthInFrame(const ShowScript &script)
    {
        // The window is laid out on a canvas of its own size and then scaled to the video.
        // Positions taken from WindowPicture need the same factor to fit a frame.
        const QSize canvas = WindowPicture::laidOutSize(QSize(Width, Height));
        const double scale = double(Width) / canvas.width();
        const WindowPicture window(script, canvas);
        // The portrait gives the mouth relative to itself; moving it by the agent's place puts it
        // on the canvas.
        const QRectF at(AgentPortrait(script.agent()).mouthRect().translated(window.agentAt()));
        // Rounds outwards to whole pixels, so that no edge of the mouth is cut off.
        return QRectF(at.topLeft() * scale, at.size() * scale).toAlignedRect();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        // Needed before the helpers here use GStreamer. The exporting player is a process of its
        // own and starts its own.
        QVERIFY2(GstRuntime::start(&error), qPrintable(error));
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    }

    // The pages in turn, in their colours and for their times, the agent
    // talking while the voice is heard, the music under it.
    void videoOfAShow()
    {
        const QString show = project({}, 3);
        const QString video = m_dir.filePath(QStringLiteral("show.webm"));
        const Run run = exportVideo({video, show, QStringLiteral("--size"),
            QStringLiteral("%1x%2").arg(Width).arg(Height)});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        // The progress counts two pages although the script has three: the welcome page is not
        // numbered.
        QVERIFY2(run.errors.contains(QStringLiteral("page 1 of 2")), qPrintable(run.errors));
        QVERIFY(leftovers(video).isEmpty());
        // Anchored at the end, so the report of the finished video has to be the last thing
        // printed.
        QVERIFY2(run.errors.contains(
                     QRegularExpression(QStringLiteral("\\bis made, 0:\\d\\d long\\.\n$"))),
            qPrintable(run.errors));

        // The plan the video follows: each page for its reading and a second,
        // the picture for its six seconds.
        ShowScript script;
        QVERIFY2(script.read(show), qPrintable(script.errorString()));
        PageText pages(script.allowedFolders());
        // Holds one entry more than there are pages: page p lasts from startMs[p] to startMs[p +
        // 1], and the last entry is the planned length of the whole video.
        std::vector<qint64> startMs {0};
        std::vector<PageReading> readings;
        // The script lists the welcome page first, so index 0 is the welcome page, 1 the river and
        // 2 the sky.
        for (const ShowPage &page : script.pages()) {
            QString text;
            QVERIFY(pages.textOf(page.path, &text));
            readings.push_back(PageReading::of(text, script));
            startMs.push_back(startMs.back() + readings.back().stayMs());
        }
        QVERIFY(readings[0].isRead() && readings[1].isRead() && !readings[2].isRead());
        QCOMPARE(readings[2].stayMs(), 6000);

        // Beside it, its captions: each sentence from its first word on, the
        // river page's three in turn, the last of each page to its reading's end.
        const auto cues = readWebVtt(m_dir.filePath(QStringLiteral("show.vtt")));
        // One cue for the welcome page and three for the river; the picture page adds none.
        QCOMPARE(cues.size(), 4);
        QCOMPARE(cues[0].text, QStringLiteral("Hello and welcome."));
        for (int k = 1; k < 4; ++k) {
            QVERIFY(cues[k].text.startsWith(QStringLiteral("Rivers carry water")));
            // Compares two truth values: the river's cues must join without a gap, while the
            // welcome page's cue must end before the river's first begins, for k = 1.
            QCOMPARE(cues[k - 1].endMs == cues[k].startMs, k > 1);
        }
        // A page begins with a whole frame.
        qint64 pageAt = 0;
        for (int p = 0; p < 2; ++p) {
            const SpeechRecording &speech = readings[size_t(p)].speech();
            // A cue starts with the first word and not with the page, so any silence before the
            // first word is left out.
            const qint64 heard = pageAt + speech.words().front().ms;
            const auto &first = cues[p == 0 ? 0 : 1];
            const auto &last = cues[p == 0 ? 0 : 3];
            QVERIFY2(std::abs(first.startMs - heard) <= 1,
                qPrintable(QStringLiteral("%1 against %2").arg(first.startMs).arg(heard)));
            QVERIFY(std::abs(last.endMs - pageAt - speech.durationMs()) <= 1);
            // Rounds the page's stay up to whole frames. For 5010 ms: 5010 * 25 = 125250, plus 999
            // and divided by 1000 is 126 frames, which last 5040 ms. Without this the river's cues
            // would seem up to 40 ms late.
            pageAt += (readings[size_t(p)].stayMs() * Fps + 999) / 1000 * 1000 / Fps;
        }
        QVERIFY2(run.errors.contains(QStringLiteral("Its captions are in \"%1\"")
                                         .arg(m_dir.filePath(QStringLiteral("show.vtt")))),
            qPrintable(run.errors));

        const Streams streams = discover(video);
        QCOMPARE(streams.videos, 1);
        QCOMPARE(streams.sounds, 1);
        QCOMPARE(streams.size, QSize(Width, Height));
        // Allows for pages rounded up to whole frames and for the sound's packets, which need not
        // end exactly with the last picture.
        QVERIFY2(std::abs(streams.durationMs - startMs.back()) < 200,
            qPrintable(
                QStringLiteral("%1 ms, planned %2").arg(streams.durationMs).arg(startMs.back())));

        const Decoded d = decode(video);
        QVERIFY(std::abs(d.frames.size() - startMs.back() * Fps / 1000) <= 5);
        const QSize canvas = WindowPicture::laidOutSize(QSize(Width, Height));
        const double scale = double(Width) / canvas.width();
        WindowPicture window(script, canvas);
        const QRect pageRect = window.pageRect();
        // A point low in the middle of the page, 10 canvas pixels above its bottom, scaled to the
        // frame. The background shows there, not text.
        const QPoint inPage
            = QPointF(QPointF(pageRect.center().x(), pageRect.bottom() - 10) * scale).toPoint();
        // In the order of the script's pages and equal to the colours that project() gives them.
        const QList<QColor> colours {
            QColor(0xd0, 0x20, 0x20), QColor(0x20, 0xb0, 0x40), QColor(0x20, 0x40, 0xd0)};
        for (int p = 0; p < 3; ++p) {
            // Looks at the middle of each page's time, far from the changes, where a frame more or
            // less does not matter.
            const int frame = int((startMs[p] + startMs[p + 1]) / 2 * Fps / 1000);
            QVERIFY2(near(colourAt(d.frames.value(frame), inPage), colours[p]),
                qPrintable(QStringLiteral("page %1 at frame %2: %3")
                               .arg(p)
                               .arg(frame)
                               .arg(QColor(colourAt(d.frames.value(frame), inPage)).name())));
        }

        // The mouth opens and closes while the river page is read, and rests
        // on the picture page, which is not read.
        const QRect mouth = mouthInFrame(script);
        // Goes through one second of frames and returns the span between the least and the most
        // dark picture of the mouth. A still mouth gives nearly 0, whether open or shut.
        const auto mouthMovement = [&](qint64 fromMs) {
            // The start value lies above any share of dark pixels, which is at most 1, so the
            // first frame replaces it.
            double least = 255, most = 0;
            const int first = int(fromMs * Fps / 1000);
            for (int f = first; f < first + Fps; ++f) {
                const double dark = darkness(d.frames.value(f).copy(mouth));
                least = std::min(least, dark);
                most = std::max(most, dark);
            }
            return most - least;
        };
        const double talking = mouthMovement(startMs[1] + 300);
        const double resting = mouthMovement(startMs[2] + 2000);
        // The fixed lower limit matters when the resting mouth does not move at all: four times
        // zero would let the smallest flicker pass as talking.
        QVERIFY2(talking > 0.1 && talking > 4 * resting,
            qPrintable(QStringLiteral("%1 against %2").arg(talking).arg(resting)));

        // The voice while the page is read, the low tone alone on the picture page.
        const auto speech = soundAt(d, startMs[1] + 200, 1500);
        const auto music = soundAt(d, startMs[2] + 2000, 1500);
        // Makes sure both stretches really hold sound before their levels are compared, as
        // soundAt() shortens those beyond the end.
        QVERIFY(speech.size() > 1000 && music.size() > 1000);
        QVERIFY2(highRms(speech) > 8 * highRms(music),
            qPrintable(QStringLiteral("%1 against %2").arg(highRms(speech)).arg(highRms(music))));
        // Every stretch of the river page's voice is heard, sentence after
        // sentence, where its reading has it.
        const SpeechRecording &river = readings[1].speech();
        const auto *voice = reinterpret_cast<const qint16 *>(river.samples().constData());
        // Two bytes make one sample of the recording, which is mono, unlike the decoded stereo
        // sound.
        const qint64 voiceSamples = river.samples().size() / 2;
        // A tenth of a second at the recording's own rate, which may differ from the video's; the
        // place in the video is therefore worked out in milliseconds.
        const qint64 step = river.sampleRate() / 10;
        // The page begins with the frame after the welcome page's last.
        const qint64 riverMs = (startMs[1] * Fps + 999) / 1000 * 1000 / Fps;
        int voiced = 0;
        for (qint64 at = 0; at + step <= voiceSamples; at += step) {
            double sum = 0;
            for (qint64 i = at; i < at + step; ++i)
                sum += double(voice[i]) * voice[i];
            const double loud = std::sqrt(sum / double(step));
            // Pauses and soft stretches are passed over, since music could hide a missing voice
            // there. The tone of amplitude 8000, halved and lowered by 12 dB, has about 1000, a
            // level near 710, less than a quarter of 3000.
            if (loud < 3000)
                continue;
            ++voiced;
            // The music alone under the voice is less than a quarter as loud.
            const qint64 ms = at * 1000 / river.sampleRate();
            const double heard = rms(soundAt(d, riverMs + ms, 100));
            QVERIFY2(heard > loud * 0.6,
                qPrintable(QStringLiteral("the voice at %1 ms: %2 against %3")
                               .arg(ms)
                               .arg(heard)
                               .arg(loud)));
        }
        // Over three seconds of loud voice must have been compared; otherwise the loop could pass
        // without checking much.
        QVERIFY2(voiced > 30, qPrintable(QString::number(voiced)));
        // The music at half volume, lowered by about 12 dB under the voice
        // and back up once the page has been read.
        const double tone = toneLevel(music, 150);
        // An amplitude of 8000 at half volume is 4000, for which toneLevel() gives about 2000. At
        // least 0.3 of that, 600, has to be left after encoding.
        QVERIFY2(tone > 0.3 * 8000 / 2 / 2, qPrintable(QString::number(tone)));
        // In decibels against the music alone: a quarter of the amplitude is 20 * log10(0.25),
        // about -12.
        const double under = 20 * std::log10(toneLevel(speech, 150) / tone);
        QVERIFY2(under > -15 && under < -9, qPrintable(QString::number(under)));
        // The river page stays a second after its reading. This stretch runs from 700 to 200 ms
        // before the page's end, thus about 300 to 800 ms after the last word, when the music must
        // be back up.
        const double after
            = 20 * std::log10(toneLevel(soundAt(d, startMs[2] - 700, 500), 150) / tone);
        QVERIFY2(std::abs(after) < 1.5, qPrintable(QString::number(after)));
    }

    // A short piece of music loops without a gap: its beeps come at its
    // length apart, every time round.
    void musicLoopsWithoutGaps()
    {
        const QString loop = m_dir.filePath(QStringLiteral("loop.wav"));
        // A quarter of a second, 12000 samples: a beep of 2400 samples or 50 ms, then 200 ms of
        // silence.
        const int length = 48000 / 4;
        writeFixtureFile(loop, monoWav(length, [](int i) {
            return qint16(i < 2400 ? 12000 * std::sin(2 * M_PI * 1000 * i / 48000.0) : 0);
        }));
        // Without its two pages the show comes down to the welcome page, with the short loop as
        // its music.
        const QString show = project([&](ProjectFixture &f) {
            f.pages.clear();
            f.agentFile.clear();
            f.music = QStringLiteral("loop.wav");
            f.dataFiles[f.music] = loop;
        });
        const QString video = m_dir.filePath(QStringLiteral("loop.webm"));
        const Run run
            = exportVideo({video, show, QStringLiteral("--size=%1x%2").arg(Width).arg(Height)});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const Decoded d = decode(video);
        const std::vector<double> at = onsets(soundAt(d, 0, 6000), 1500);
        // Six seconds have room for 24 beeps. Asking for 20 keeps the loop below from passing on
        // an almost silent video.
        QVERIFY2(at.size() >= 20, qPrintable(QString::number(at.size())));
        // Measures from beep to beep, so a delay common to all of them does not matter, while a
        // gap or overlap of 5 ms at any turn of the loop does.
        for (size_t i = 1; i < at.size(); ++i)
            QVERIFY2(std::abs(at[i] - at[i - 1] - 0.25) < 0.005,
                qPrintable(QStringLiteral("beep %1 at %2 s, the one before at %3 s")
                               .arg(i)
                               .arg(at[i])
                               .arg(at[i - 1])));
    }

    // The start video fills the whole frame first, with its sound; the main
    // window follows once it has ended.
    void startVideoComesFirst()
    {
        const QString clip = m_dir.filePath(QStringLiteral("start.ogv"));
        MediaPipeline maker;
        // 38 pictures at 25 a second last 1.52 s; 70 buffers of 1024 samples at 48 kHz last about
        // 1.49 s. The plain magenta and the 3 kHz tone are easy to find again in the video.
        QVERIFY2(maker.build(QStringLiteral(
                     "videotestsrc num-buffers=38 pattern=solid-color "
                     "foreground-color=0xffff00ff ! video/x-raw,width=160,height=120,"
                     "framerate=25/1 ! theoraenc ! oggmux name=mux ! filesink location=\"%1\" "
                     "audiotestsrc num-buffers=70 samplesperbuffer=1024 freq=3000 volume=0.5 ! "
                     "audio/x-raw,rate=48000 ! audioconvert ! vorbisenc ! mux.")
                                 .arg(clip)),
            qPrintable(maker.error()));
        QVERIFY2(maker.run(), qPrintable(maker.error()));

        // Neither music nor further pages, so after the clip there is just the welcome page to
        // show and to read.
        const QString show = project([&](ProjectFixture &f) {
            f.pages.clear();
            f.music.clear();
            f.startVideo = QStringLiteral("start.ogv");
            f.dataFiles[f.startVideo] = clip;
        });
        const QString video = m_dir.filePath(QStringLiteral("started.mp4"));
        const Run run
            = exportVideo({video, show, QStringLiteral("--size=%1x%2").arg(Width).arg(Height)});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const Decoded d = decode(video);
        const QPoint middle(Width / 2, Height / 2);
        // Frame 12 is about half a second in, well inside the clip.
        QVERIFY(near(colourAt(d.frames.value(Fps / 2), middle), QColor(Qt::magenta)));
        // The clip is 4:3 and the video 16:9. Its colour in a corner shows that the whole frame is
        // covered, with no bars at the sides.
        QVERIFY(near(colourAt(d.frames.value(Fps), QPoint(5, 5)), QColor(Qt::magenta)));
        // Then the window, its welcome page read aloud.
        QVERIFY(d.frames.size() > 2 * Fps);
        QVERIFY(!near(colourAt(d.frames.value(2 * Fps), middle), QColor(Qt::magenta)));
        QVERIFY(toneLevel(soundAt(d, 300, 1000), 3000) > 1000);
        // The captions count from the start of the video, the start video included.
        const auto cues = readWebVtt(CaptionCues::webVttPath(video));
        QCOMPARE(cues.size(), 1);
        // 38 * 1000 / 25 = 1520 ms is the clip's length; the first word must be heard within 400
        // ms of its end.
        QVERIFY2(cues[0].startMs >= 38 * 1000 / 25 && cues[0].startMs < 38 * 1000 / 25 + 400,
            qPrintable(QString::number(cues[0].startMs)));
    }

    // Without a welcome page of its own the video begins with the first page,
    // marked in the list: the player's welcome page tells of buttons a video
    // has not got. A project's own welcome page stays.
    void firstPage_data()
    {
        QTest::addColumn<bool>("ownWelcome");
        QTest::addColumn<QColor>("first");
        QTest::newRow("own welcome page") << true << QColor(0xd0, 0x20, 0x20);
        QTest::newRow("no welcome page") << false << QColor(0x20, 0xb0, 0x40);
    }

    void firstPage()
    {
        QFETCH(bool, ownWelcome);
        QFETCH(QColor, first);
        const QString show = project([&](ProjectFixture &f) {
            f.music.clear();
            if (!ownWelcome)
                f.welcomePage.clear();
        });
        // The truth value becomes 1 or 0 in the name, so both rows write videos of their own.
        const QString video = m_dir.filePath(QStringLiteral("first-%1.webm").arg(ownWelcome));
        const Run run
            = exportVideo({video, show, QStringLiteral("--size=%1x%2").arg(Width).arg(Height)});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        // The progress mentions a welcome page exactly when the project has one of its own.
        QCOMPARE(run.errors.contains(QStringLiteral("welcome page")), ownWelcome);

        ShowScript script;
        QVERIFY(script.read(show));
        PageText pages(script.allowedFolders());
        qint64 plannedMs = 0;
        for (const ShowPage &page : script.pages()) {
            QString text;
            QVERIFY(pages.textOf(page.path, &text));
            // The script lists a welcome page even when the project names none. The video leaves
            // that one out, so its time must not count in the plan.
            if (ownWelcome || !page.isWelcome())
                plannedMs += PageReading::of(text, script).stayMs();
        }
        QVERIFY(std::abs(discover(video).durationMs - plannedMs) < 200);

        const Decoded d = decode(video);
        const QSize canvas = WindowPicture::laidOutSize(QSize(Width, Height));
        const double scale = double(Width) / canvas.width();
        const WindowPicture window(script, canvas);
        // Turns a place on the window's canvas into one in the frame.
        const auto scaled = [scale](const QPoint &p) { return (QPointF(p) * scale).toPoint(); };
        // Taken half a second in, when the first page is on show.
        const QImage opening = d.frames.value(Fps / 2);
        const QRect pageRect = window.pageRect();
        QVERIFY2(
            near(colourAt(opening, scaled(QPoint(pageRect.center().x(), pageRect.bottom() - 10))),
                first),
            qPrintable(QColor(colourAt(opening, scaled(pageRect.center()))).name()));
        // The first row is marked only when the first page is shown.
        const QRect list = window.listRect();
        // Eight canvas pixels below the top of the list, in the middle of its width, lies within
        // the first row.
        const QPoint firstRow = scaled(list.topLeft() + QPoint(list.width() / 2, 8));
        QCOMPARE(near(colourAt(opening, firstRow), QColor(255, 196, 64)), !ownWelcome);
    }

    // The page list follows the page shown as the player's does: a row below
    // the part of the list that is in sight is scrolled into it.
    void listFollowsThePage()
    {
        // Twelve entries share one page file, as just the list matters here; together they are
        // more than the list can show at once.
        const QString show = project([](ProjectFixture &f) {
            f.pages.clear();
            for (int i = 0; i < 12; ++i)
                f.pages.append({QStringLiteral("Page %1").arg(i + 1), QStringLiteral("river.htm")});
        });
        ShowScript script;
        QVERIFY2(script.read(show), qPrintable(script.errorString()));
        const WindowPicture window(script, WindowPicture::laidOutSize(QSize(Width, Height)));
        const QRect list = window.listRect();
        // Draws the window with the given row current and collects the lines where the mark's
        // colour crosses the middle of the list. An empty result means that the row is out of
        // sight.
        const auto markedRows = [&](int row) {
            const QImage picture = window.picture(row);
            QList<int> marked; // the lines of the list that show the mark
            for (int y = list.top(); y <= list.bottom(); ++y) {
                if (near(picture.pixel(list.center().x(), y), QColor(255, 196, 64)))
                    marked << y;
            }
            return marked;
        };
        QVERIFY(!markedRows(0).isEmpty());
        QVERIFY2(
            markedRows(0).first() < list.top() + list.height() / 3, "the first row is at the top");
        // A row further down, then the last, then one back up: the list has to scroll in both
        // directions.
        for (int row : {5, 11, 6})
            QVERIFY2(!markedRows(row).isEmpty(), qPrintable(QStringLiteral("row %1").arg(row)));
        // The last row, as the player shows it, sits at the bottom.
        QVERIFY(markedRows(11).last() > list.bottom() - list.height() / 3);
    }

    // One cue for each sentence, from the moment its first word is heard to
    // the moment the next sentence's is, the last to the reading's end.
    void captionsFollowTheWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<qint64>("at");
        QTest::newRow("one sentence")
            << QStringLiteral("The river runs down to the sea.")
            << QStringList {QStringLiteral("The river runs down to the sea.")} << qint64(0);
        // The reading starts at 3723045 ms, which is 1:02:03.045, so hours, minutes, seconds and
        // milliseconds of the caption file are all in use.
        QTest::newRow("three, later in the show")
            << QStringLiteral("Rain falls. Rivers run to the sea!  Is the sea ever full?")
            << QStringList {QStringLiteral("Rain falls."), QStringLiteral("Rivers run to the sea!"),
                   QStringLiteral("Is the sea ever full?")}
            << qint64(3723045);
        // Single line breaks and runs of spaces become one space, while a blank line ends a
        // sentence even without a full stop.
        QTest::newRow("lines and blank lines")
            << QStringLiteral("Clouds\n   are made\nof water\n\nThe sun lifts it.")
            << QStringList {QStringLiteral("Clouds are made of water"),
                   QStringLiteral("The sun lifts it.")}
            << qint64(40);
        QTest::newRow("markup signs")
            << QStringLiteral("Salt & fresh <water> mix.")
            << QStringList {QStringLiteral("Salt & fresh <water> mix.")} << qint64(1000);
    }

    void captionsFollowTheWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QFETCH(qint64, at);
        // Recorded from the same text, voice and speed as the streamed variant further down, so
        // the two sets of cues can be compared.
        const SpeechRecording speech = SpeechRecording::recordWithVoice(
            text, SpeechEngine::instance().voices().defaultNumber(), 175);
        QVERIFY2(speech.isValid(), qPrintable(speech.error()));
        CaptionCues captions;
        captions.addReading(at, text, speech);
        const std::vector<CaptionCues::Cue> &cues = captions.cues();
        QCOMPARE(int(cues.size()), sentences.size());
        // Looks up independently of the cues which sentence is heard at a moment of the show.
        // Recording times start at 0, so the reading's start is taken off; before the first word
        // there is no valid word and the result is empty.
        const auto sentenceOf = [&](qint64 ms) {
            const HeardWord w = speech.wordAt(ms - at);
            return w.isValid() ? text.mid(w.sentenceStart, w.sentenceLength).simplified()
                               : QString();
        };
        for (size_t k = 0; k < cues.size(); ++k) {
            const CaptionCues::Cue &cue = cues[k];
            QCOMPARE(cue.text, sentences[qsizetype(k)]);
            // Its first word is heard as it starts; before, the sentence before it.
            QCOMPARE(sentenceOf(cue.startMs), cue.text);
            QCOMPARE(sentenceOf(cue.startMs - 1), k == 0 ? QString() : cues[k - 1].text);
            // The end of a cue is exclusive: the millisecond before it still belongs to the
            // sentence.
            QCOMPARE(sentenceOf(cue.endMs - 1), cue.text);
            QCOMPARE(
                cue.endMs, k + 1 < cues.size() ? cues[k + 1].startMs : at + speech.durationMs());
            QCOMPARE(captions.textAt(cue.startMs), cue.text);
            QCOMPARE(captions.textAt(cue.endMs - 1), cue.text);
        }
        // At the very end of the reading nothing is shown any more.
        QCOMPARE(captions.textAt(at + speech.durationMs()), QString());
        // Asked out of order, it still answers.
        QCOMPARE(captions.textAt(cues.front().startMs), cues.front().text);

        // Given a sentence at a time, as the speech is made, the cues are alike.
        CaptionCues streamed;
        SpeechRecorder recorder = SpeechRecorder::withVoice(
            text, SpeechEngine::instance().voices().defaultNumber(), 175);
        SpeechRecorder::Sentence sentence;
        // The loop ends when the recorder has no further sentence; each one's words are added
        // before the next is asked for.
        while (recorder.next(&sentence)) {
            streamed.addWords(at, text, sentence.words);
            // The sentence being heard shows before the next is made.
            if (!sentence.words.empty())
                QVERIFY(!streamed.textAt(at + sentence.words.back().ms).isEmpty());
        }
        // The last cue has no following sentence to end it, so it is closed with the length made
        // in all, which is known just after the loop.
        streamed.endReading(at + recorder.madeMs());
        QCOMPARE(streamed.cues().size(), cues.size());
        for (size_t k = 0; k < cues.size(); ++k) {
            QCOMPARE(streamed.cues()[k].text, cues[k].text);
            // Sentence by sentence, times are rounded to the millisecond each.
            QVERIFY(std::abs(streamed.cues()[k].startMs - cues[k].startMs) <= 1);
            QVERIFY(std::abs(streamed.cues()[k].endMs - cues[k].endMs) <= 1);
        }

        // Written as WebVTT, read back alike; the markup signs as entities.
        const QString vtt = m_dir.filePath(QStringLiteral("cues.vtt"));
        // Goes through a real file and the same reader as the exported captions. The times have to
        // match exactly, as WebVTT keeps whole milliseconds.
        writeFixtureFile(vtt, captions.webVtt());
        const auto read = readWebVtt(vtt);
        QCOMPARE(read.size(), sentences.size());
        for (qsizetype k = 0; k < read.size(); ++k) {
            QCOMPARE(read[k].startMs, cues[size_t(k)].startMs);
            QCOMPARE(read[k].endMs, cues[size_t(k)].endMs);
            QString escaped = sentences[k];
            // The ampersand goes first: replaced last, it would turn "&lt;" into "&amp;lt;".
            escaped.replace(u'&', QStringLiteral("&amp;"))
                .replace(u'<', QStringLiteral("&lt;"))
                .replace(u'>', QStringLiteral("&gt;"));
            QCOMPARE(read[k].text, escaped);
        }
        QCOMPARE(CaptionCues::webVttPath(QStringLiteral("/videos/My Show.webm")),
            QStringLiteral("/videos/My Show.vtt"));
        // Just the last suffix is replaced, so a dot inside the name stays.
        QCOMPARE(CaptionCues::webVttPath(QStringLiteral("/videos/class.5b.mp4")),
            QStringLiteral("/videos/class.5b.vtt"));
    }

    // Burnt in, the captions are in the pictures while a sentence is heard, and
    // there is no file beside the video.
    void burntCaptions()
    {
        // No music is needed, since this test looks at pictures alone.
        const QString show = project([](ProjectFixture &f) { f.music.clear(); });
        const QString video = m_dir.filePath(QStringLiteral("burnt.mp4"));
        const Run run = exportVideo({video, show, QStringLiteral("--captions"),
            QStringLiteral("burn"), QStringLiteral("--size=%1x%2").arg(Width).arg(Height)});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(CaptionCues::webVttPath(video)));
        QVERIFY(!run.errors.contains(QStringLiteral("captions are in")));

        ShowScript script;
        QVERIFY(script.read(show));
        PageText pages(script.allowedFolders());
        std::vector<qint64> startMs {0};
        for (const ShowPage &page : script.pages()) {
            QString text;
            QVERIFY(pages.textOf(page.path, &text));
            startMs.push_back(startMs.back() + PageReading::of(text, script).stayMs());
        }
        const Decoded d = decode(video);
        const QSize canvas = WindowPicture::laidOutSize(QSize(Width, Height));
        const double scale = double(Width) / canvas.width();
        const QRect pageRect = WindowPicture(script, canvas).pageRect();
        // Just above the page's bottom, in its middle: the caption's box.
        const QPoint low
            = (QPointF(pageRect.center().x(), pageRect.bottom() - 10) * scale).toPoint();
        // The river's green has a grey value of 109 and the sky's blue one of 75. Below 70 is thus
        // neither page's background but the dark box of a caption.
        const auto darkAt = [&](qint64 ms) {
            return qGray(colourAt(d.frames.value(int(ms * Fps / 1000)), low)) < 70;
        };
        // One and a half seconds into the page its first sentence is being heard, so its caption
        // must be there.
        QVERIFY2(darkAt(startMs[1] + 1500), "the river page's sentence is shown");
        // The picture page is not read, and shows its own colour.
        QVERIFY(!darkAt(startMs[2] + 3000));
        QVERIFY(near(colourAt(d.frames.value(int((startMs[2] + 3000) * Fps / 1000)), low),
            QColor(0x20, 0x40, 0xd0)));
    }

    // Small makes a video a good deal smaller than standard, in both kinds.
    void smallQuality_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("WebM") << QStringLiteral("webm");
        QTest::newRow("MP4") << QStringLiteral("mp4");
    }

    void smallQuality()
    {
        QFETCH(QString, extension);
        // Both qualities export the same show, so the sizes differ by the quality alone.
        const QString show = project();
        QMap<QString, qint64> sizes;
        for (const QString quality : {QStringLiteral("small"), QStringLiteral("standard")}) {
            const QString video = m_dir.filePath(QStringLiteral("%1.%2").arg(quality, extension));
            const Run run = exportVideo({video, show, QStringLiteral("--quality"), quality,
                QStringLiteral("--size=%1x%2").arg(Width).arg(Height)});
            QVERIFY2(run.status == 0, qPrintable(run.errors));
            QCOMPARE(discover(video).size, QSize(Width, Height));
            sizes[quality] = QFileInfo(video).size();
        }
        // Small must stay under three quarters of standard: against 400 kB, less than 300 kB.
        QVERIFY2(sizes[QStringLiteral("small")] < sizes[QStringLiteral("standard")] * 3 / 4,
            qPrintable(QStringLiteral("%1 against %2")
                           .arg(sizes[QStringLiteral("small")])
                           .arg(sizes[QStringLiteral("standard")])));
    }

    // A page with a recorded narration is heard in it, for its length, the
    // mouth open while it sounds and shut in its pauses.
    void narratedPage()
    {
        // The project comes first because the narration is written for the path of a page that
        // must already exist.
        const QString show = project();
        ShowScript script;
        QVERIFY2(script.read(show), qPrintable(script.errorString()));
        PageText pages(script.allowedFolders());
        QString river;
        QVERIFY(pages.textOf(script.pages()[1].path, &river));
        QList<std::pair<int, int>> words;
        const QRegularExpression word(QStringLiteral("\\w+"));
        // Takes the place and length of the page's first four words, one for each burst of the
        // narration.
        for (auto it = word.globalMatch(river); it.hasNext() && words.size() < 4;) {
            const QRegularExpressionMatch m = it.next();
            words.append({int(m.capturedStart()), int(m.capturedLength())});
        }
        // Sound and timeline get the same numbers: 500 ms of tone, 500 ms of silence, 4000 ms in
        // all, thus four bursts that begin a second apart.
        const NarrationTimeline kept
            = NarrationFixture::burstTimeline(river, words, 500, 500, 4000);
        NarrationFixture::write(script.pages()[1].path,
            NarrationFixture::bursts(660, 48000, 500, 500, 4000), 48000, &kept);

        const QString video = m_dir.filePath(QStringLiteral("narrated.webm"));
        const Run run
            = exportVideo({video, show, QStringLiteral("--size=%1x%2").arg(Width).arg(Height)});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("narration")), qPrintable(run.errors));

        // The narrated page stays for the narration and a second.
        std::vector<qint64> startMs {0};
        for (const ShowPage &page : script.pages()) {
            QString text;
            QVERIFY(pages.textOf(page.path, &text));
            // The page itself is passed along, so that its narration sets the length and not the
            // spoken text.
            startMs.push_back(startMs.back() + PageReading::of(text, script, page).stayMs());
        }
        // The 4000 ms of narration and one more second.
        QCOMPARE(startMs[2] - startMs[1], 5000);
        const Decoded d = decode(video);
        QVERIFY(std::abs(d.frames.size() - startMs.back() * Fps / 1000) <= 5);

        const QRect mouth = mouthInFrame(script);
        // The page begins on a whole frame, so the planned start is rounded up to the next
        // multiple of 40 ms; 5010 becomes 5040.
        const qint64 riverMs = (startMs[1] * Fps + 999) / 1000 * 1000 / Fps;
        const auto darkAt
            = [&](qint64 ms) { return darkness(d.frames.value(int(ms * Fps / 1000)).copy(mouth)); };
        // In each second the tone fills the first half. The sound is taken from 100 to 400 and
        // from 600 to 900 ms, the pictures at 250 and 750 ms, clear of the edges where tone and
        // silence meet.
        for (int burst = 0; burst < 4; ++burst) {
            const qint64 on = riverMs + burst * 1000;
            const auto heard = soundAt(d, on + 100, 300);
            const auto pause = soundAt(d, on + 600, 300);
            // The narration's tone, and in its pauses no voice at all.
            QVERIFY2(toneLevel(heard, 660) > 10 * toneLevel(pause, 660),
                qPrintable(QStringLiteral("burst %1: %2 against %3")
                               .arg(burst)
                               .arg(toneLevel(heard, 660))
                               .arg(toneLevel(pause, 660))));
            // The music may go on in the pauses: at amplitude 4000 its 150 Hz leave a value of
            // about 55 here, still under 100, while a voice would exceed it.
            QVERIFY2(highRms(pause) < 100, qPrintable(QString::number(highRms(pause))));
            QVERIFY2(darkAt(on + 250) > darkAt(on + 750) + 0.05,
                qPrintable(QStringLiteral("burst %1: %2 against %3")
                               .arg(burst)
                               .arg(darkAt(on + 250))
                               .arg(darkAt(on + 750))));
        }
    }

    void lengthText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << QStringLiteral("0:00");
        // 7499 and 7500 ms lie on either side of the rounding limit, giving 7 and 8 seconds.
        QTest::newRow("seconds, rounded") << qint64(7499) << QStringLiteral("0:07");
        QTest::newRow("up to the next second") << qint64(7500) << QStringLiteral("0:08");
        QTest::newRow("minutes") << qint64((34 * 60 + 19) * 1000) << QStringLiteral("34:19");
        // Rounding has to come before the split into hours, minutes and seconds: 3599.6 s becomes
        // 3600 and so 1:00:00, not 59:60.
        QTest::newRow("rounded up to an hour") << qint64(3599600) << QStringLiteral("1:00:00");
        QTest::newRow("hours") << qint64((3600 + 2 * 60 + 3) * 1000) << QStringLiteral("1:02:03");
    }

    void lengthText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(VideoCommandLine::lengthText(ms), text);
        QCOMPARE(VideoCommandLine::madeLine(QStringLiteral("My Show.webm"), ms),
            QStringLiteral("The video \"My Show.webm\" is made, %1 long.").arg(text));
    }

    // A project whose name is no UTF-8 (Latin-1 from an older machine) is found
    // by the bytes it is given in; a data folder that is a link is refused.
    void projectsByTheirBytes()
    {
        namespace fs = std::filesystem;
        const QString show = project();
        const QByteArray real = QFile::encodeName(m_dir.filePath(QStringLiteral("Caf\u00e9")));
        // A lone byte 0xe9 is not valid UTF-8. A name with it does not survive the way into a
        // QString and back, so these paths stay byte arrays throughout.
        const QByteArray latin1 = QFile::encodeName(m_dir.path()) + "/Caf\xe9";
        // Removes the names that Qt's own functions cannot spell. The error codes keep a file
        // already gone from throwing, and remove_all() on a link takes away the link and not the
        // folder behind it.
        const auto clear = qScopeGuard([&] {
            std::error_code ec;
            fs::remove((latin1 + ".Ovd").toStdString(), ec);
            fs::remove_all((latin1 + "_Data").toStdString(), ec);
        });
        QCOMPARE(::rename(QFile::encodeName(show).constData(), (latin1 + ".Ovd").constData()), 0);
        // Drops the trailing slash, so that the name is the folder's own.
        QCOMPARE(::rename(QFile::encodeName(DataFolder::forProject(show).chopped(1)).constData(),
                     (latin1 + "_Data").constData()),
            0);
        // The video gets a proper UTF-8 name, so that Qt can look for it afterwards.
        const QByteArray video = real + ".webm";
        QByteArray errors;
        QCOMPARE(runWithByteArguments(ORVANTA_TEST_APP_DIR "/Orvaplay",
                     {"--export-video", video, latin1 + ".Ovd", "--size", "320x180"}, &errors),
            0);
        QVERIFY2(QFileInfo(QFile::decodeName(video)).size() > 0, errors.constData());

        // The same show with its data folder moved elsewhere, a link in its place.
        QCOMPARE(::rename((latin1 + "_Data").constData(), (real + "-elsewhere").constData()), 0);
        QCOMPARE(::symlink((real + "-elsewhere").constData(), (latin1 + "_Data").constData()), 0);
        errors.clear();
        QCOMPARE(runWithByteArguments(ORVANTA_TEST_APP_DIR "/Orvaplay",
                     {"--export-video", real + "-linked.webm", latin1 + ".Ovd"}, &errors),
            1);
        QVERIFY2(errors.contains("is a link to"), errors.constData());
        QVERIFY(!QFileInfo::exists(QFile::decodeName(real + "-linked.webm")));
    }

    // Whatever goes wrong, no video is left under its name, no unfinished file
    // beside it, and the message names the cause.
    void refused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named");
        // The first column is the key by which refused() sets up the trouble, the second a piece
        // of the message expected. A new row needs its branch there as well, unless the usual
        // setup already brings the trouble about.
        QTest::newRow("unknown kind of video") << "avi" << QStringLiteral(".webm");
        QTest::newRow("frame size that is none") << "size" << QStringLiteral("WIDTHxHEIGHT");
        QTest::newRow("odd frame size") << "odd size" << QStringLiteral("must be even");
        QTest::newRow("unknown quality")
            << "quality" << QStringLiteral("\"tiny\" is not one of small, standard and high");
        QTest::newRow("quality not given") << "no quality" << QStringLiteral("\"\" is not one of");
        QTest::newRow("unknown captions")
            << "captions" << QStringLiteral("\"below\" are neither file");
        QTest::newRow("folder that cannot be written")
            << "read-only" << QStringLiteral("cannot be written");
        QTest::newRow("folder that is not there")
            << "no folder" << QStringLiteral("No such file or directory");
        QTest::newRow("damaged project") << "damaged" << QStringLiteral("record 4");
        QTest::newRow("missing page") << "no page" << QStringLiteral("river.htm");
        QTest::newRow("missing music") << "no music" << QStringLiteral("tone.wav");
        QTest::newRow("music that is no sound") << "bad music" << QStringLiteral("tone.wav");
        QTest::newRow("full disk") << "full" << QStringLiteral("No space left");
        QTest::newRow("cancelled") << "cancel" << QStringLiteral("cancelled");
        QTest::newRow("killed, cleared by the next") << "kill" << QStringLiteral("");
        QTest::newRow("frame size too large")
            << "huge size" << QStringLiteral("\"100000x100000\" is too large");
        QTest::newRow("video inside the data folder")
            << "in data" << QStringLiteral("inside the project's data folder");
        QTest::newRow("video that is the project file")
            << "project" << QStringLiteral("is the project file itself");
        QTest::newRow("video named as a folder") << "a folder" << QStringLiteral("is a folder");
        QTest::newRow("another export writing the video")
            << "locked" << QStringLiteral("Another export is writing");
        QTest::newRow("music that is a FIFO")
            << "fifo" << QStringLiteral("is not a regular file (it is a FIFO)");
        QTest::newRow("captions that are the project file")
            << "captions project" << QStringLiteral("Own.vtt\" is the project file itself");
        QTest::newRow("another export writing the captions")
            << "captions locked" << QStringLiteral("Another export is writing");
    }

    void refused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        // These two are stopped from outside while they run, so their page gets 40 sentences to
        // keep the export busy long enough.
        const bool long_ = fault == u"cancel" || fault == u"kill";
        QString show = project({}, long_ ? 40 : 1);
        const QString data = DataFolder::forProject(show);
        // Each case has a folder of its own, so leftovers of one cannot be taken for those of
        // another.
        const QString folder = m_dir.filePath(QStringLiteral("out-") + fault);
        QDir().mkpath(folder);
        QString video = folder + QStringLiteral("/show.webm");
        // Lives to the end of the function, so the small disk is still there when the folder is
        // searched for leftovers.
        std::unique_ptr<SmallDisk> disk;
        QString mounted;
        if (fault == u"avi")
            video = folder + QStringLiteral("/show.avi");
        if (fault == u"no folder")
            video = folder + QStringLiteral("/gone/show.webm");
        if (fault == u"read-only") {
            // Permission bits do not stop root. For an ordinary user they suffice; as root the
            // folder is bound onto itself and that mount made read-only.
            if (geteuid() != 0) {
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            } else {
                if (!runTool(QStringLiteral("mount"), {"--bind", folder, folder})
                    || !runTool(QStringLiteral("mount"), {"-o", "remount,ro,bind", folder}))
                    QSKIP("this machine does not let the test make a read-only bind mount");
                mounted = folder;
            }
        }
        if (fault == u"full") {
            // 64 KiB have room to begin a video but not to finish it, so the export fails while it
            // writes.
            disk = std::make_unique<SmallDisk>(folder, 64 * 1024);
            if (!disk->isMounted())
                QSKIP(SmallDisk::whyNot());
        }
        if (fault == u"damaged") {
            QFile file(show);
            // Byte 384 is where the fourth record of 128 bytes begins, hence the "record 4" in the
            // expected message.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(3 * 128));
            QVERIFY(file.write(QByteArray::fromHex("0800ff7f")) == 4);
        }
        if (fault == u"no page")
            QVERIFY(QFile::remove(data + QStringLiteral("river.htm")));
        if (fault == u"no music")
            QVERIFY(QFile::remove(data + QStringLiteral("tone.wav")));
        if (fault == u"bad music")
            writeFixtureFile(data + QStringLiteral("tone.wav"), "RIFF and nothing more");
        if (fault == u"in data")
            video = data + QStringLiteral("intro.webm");
        if (fault == u"project") {
            // A project file named like a video, given as the video.
            video = folder + QStringLiteral("/Own.webm");
            QVERIFY(QFile::copy(show, video));
            show = video;
        }
        if (fault == u"a folder") {
            video = folder + QStringLiteral("/made.webm");
            QVERIFY(QDir().mkpath(video));
        }
        if (fault == u"captions project") {
            // A project file named like the video's captions.
            video = folder + QStringLiteral("/Own.webm");
            QVERIFY(QFile::copy(show, CaptionCues::webVttPath(video)));
            show = CaptionCues::webVttPath(video);
        }
        // Made after the branches above have settled the video's name, as the lock's path follows
        // from it. Once taken, the lock is held until the function returns, thus during the whole
        // export.
        QLockFile other(ExportTarget::lockPath(video));
        if (fault == u"locked")
            QVERIFY(other.tryLock(0));
        // Another export, of the same name but another kind, writes the same captions.
        QLockFile otherCaptions(ExportTarget::lockPath(CaptionCues::webVttPath(video)));
        if (fault == u"captions locked")
            QVERIFY(otherCaptions.tryLock(0));
        if (fault == u"fifo") {
            QVERIFY(QFile::remove(data + QStringLiteral("tone.wav")));
            // Opening a FIFO for reading normally waits for a writer, so the export has to look at
            // the kind of file first; otherwise it would hang.
            QVERIFY(mkfifo(QFile::encodeName(data + QStringLiteral("tone.wav")), 0600) == 0);
        }
        // The state before the export, against which the checks at the end compare. It may be
        // nothing, a file or a folder.
        const QFileInfo before(video);
        const QByteArray kept = before.isFile() ? readFixtureFile(video) : QByteArray();
        const QString captions = CaptionCues::webVttPath(video);
        // An empty array stands for no captions file; the project file that takes this name in one
        // case is not empty.
        const QByteArray keptCaptions
            = QFileInfo(captions).isFile() ? readFixtureFile(captions) : QByteArray();

        const QString size = fault == u"size" ? QStringLiteral("wide")
            : fault == u"odd size"            ? QStringLiteral("321x180")
            : fault == u"huge size"           ? QStringLiteral("100000x100000")
                                              : QStringLiteral("320x180");
        QStringList arguments {
            QStringLiteral("--export-video"), video, show, QStringLiteral("--size"), size};
        if (fault == u"quality")
            arguments << QStringLiteral("--quality=tiny");
        // Added last, so no argument follows that could be taken as the missing value.
        if (fault == u"no quality")
            arguments << QStringLiteral("--quality");
        if (fault == u"captions")
            arguments << QStringLiteral("--captions=below");
        Run run;
        if (long_) {
            // Stopped from outside once the video is being written.
            QProcess p;
            p.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"), arguments);
            QString errors;
            // Each read empties the pipe, so the pieces are gathered: the words may arrive in two
            // parts, and the whole text is needed for the checks at the end.
            QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromLocal8Bit(p.readAllStandardError()))
                                         .contains(QStringLiteral("page 1 of 2")),
                60000);
            // Shows that the export was stopped in the middle of its writing; without this the
            // later search for leftovers would prove little.
            QVERIFY2(!leftovers(video).isEmpty(), "the video is written beside its name");
            // Killing gives the player no chance to tidy up, while terminate() sends a signal that
            // it can handle and clear up after.
            if (fault == u"kill")
                p.kill();
            else
                p.terminate();
            QVERIFY(p.waitForFinished(30000));
            run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
            run.errors = errors + QString::fromLocal8Bit(p.readAllStandardError());
        } else {
            // Leaves out the first argument, as exportVideo() puts --export-video in front itself.
            run = exportVideo(arguments.mid(1));
        }
        // Mount and permissions are put back before the checks, because a failed QVERIFY returns
        // at once and the folder must be removable afterwards.
        if (!mounted.isEmpty())
            runTool(QStringLiteral("umount"), {mounted});
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(run.status != 0);
        // What was there before is as it was; else nothing is.
        QCOMPARE(QFileInfo::exists(video), before.exists());
        QCOMPARE(QFileInfo(video).isDir(), before.isDir());
        if (before.isFile())
            QCOMPARE(readFixtureFile(video), kept);
        QCOMPARE(QFileInfo::exists(captions), !keptCaptions.isEmpty());
        if (!keptCaptions.isEmpty())
            QCOMPARE(readFixtureFile(captions), keptCaptions);
        if (fault == u"kill") {
            // A killed export leaves its unfinished file; the next one clears it.
            QVERIFY(!leftovers(video).isEmpty());
            // Names a project that does not exist, so this export fails too, yet it still has to
            // clear what the killed one left for the same video. Its messages replace the first
            // run's for the checks below.
            run = exportVideo({video, show + QStringLiteral(".gone")});
            QVERIFY(run.status != 0);
        }
        QVERIFY2(leftovers(video).isEmpty(), qPrintable(leftovers(video).join(u' ')));
        QVERIFY2(run.errors.contains(named), qPrintable(run.errors));
        // The message has to come from the player itself, with its name in front.
        QVERIFY2(run.errors.contains(QStringLiteral("orvaplay: ")), qPrintable(run.errors));
    }
};

ORVANTA_TEST_MAIN(tst_VideoExport)
#include "tst_videoexport.moc"
