#include "VideoExport.h"

#include "CaptionCues.h"
#include "CheckedFile.h"
#include "EncoderFeed.h"
#include "ExportLine.h"
#include "ExportTarget.h"
#include "FrameComposer.h"
#include "MediaDecoder.h"
#include "PageCapture.h"
#include "PageSpeech.h"
#include "ShowScript.h"
#include "ShowSound.h"
#include "SpokenPage.h"
#include "StartVideo.h"
#include "StopRequest.h"
#include "VideoEncoder.h"
#include "VideoFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

QString cancelledText()
{
    return VideoExport::tr("The video was not made: it was cancelled.");
}

// Tells of the progress once per page and per whole percent.
class ProgressLine
{
public:
    ProgressLine(const VideoExport::Progress &progress, qint64 totalFrames)
        : m_progress(progress)
        , m_total(std::max<qint64>(totalFrames, 1))
    { }

    void setTotal(qint64 frames) { m_total = std::max<qint64>(frames, 1); }

    void at(const QString &part, qint64 frame)
    {
        // Never back, though the whole may turn out longer than was thought.
        const int percent = std::max(m_percent, int(std::min<qint64>(100, frame * 100 / m_total)));
        if (!m_progress || (part == m_part && percent == m_percent))
            return;
        m_part = part;
        m_percent = percent;
        m_progress(ExportLine::progress(part, percent));
    }

private:
    const VideoExport::Progress &m_progress;
    qint64 m_total;
    QString m_part;
    int m_percent = -1;
};

} // namespace

bool VideoExport::run(
    const Settings &settings, const Progress &progress, const std::atomic<bool> *cancelled)
{
    m_error.clear();
    m_durationMs = 0;
    m_captionsPath.clear();
#ifdef __GLIBC__
    // Pictures of pages are megabytes each, made on one thread and let go on
    // another. Taken from the heap, what is let go stays with the process
    // (the heap raises its bound for mapping a block at each such one); each
    // mapped apart, it goes back at once.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const QString output = QFileInfo(settings.output).absoluteFilePath();
    const bool captionsFile = settings.captions == Captions::File;
    const QString captionsPath = CaptionCues::webVttPath(output);
    const QString outputName = QDir::toNativeSeparators(output);
    const auto stopped = [cancelled] { return cancelled && cancelled->load(); };
    const auto fail = [this, stopped](const QString &message) {
        // A wait cut short by the stop tells of the stop, not of the page.
        m_error = stopped() ? cancelledText() : message;
        return false;
    };
    if (settings.size.width() < 16 || settings.size.height() < 16 || settings.size.width() % 2
        || settings.size.height() % 2 || settings.size.width() > LargestSize.width()
        || settings.size.height() > LargestSize.height())
        return fail(tr("The frame size %1x%2 cannot be made: width and height must be even, "
                       "from 16x16 to 7680x4320.")
                        .arg(settings.size.width())
                        .arg(settings.size.height()));
    QString why;
    const std::optional<VideoFormat> format
        = VideoFormat::forFile(output, settings.size, settings.quality, &why);
    if (!format)
        return fail(why);
    // Refused before anything is written; one export at a time into a file.
    ExportTarget target(settings.output, ExportTarget::Kind::File);
    if (!target.check(settings.project, &why) || !target.lock(&why))
        return fail(why);
    // The captions file beside it is written too, by the same rules.
    std::optional<ExportTarget> captionsTarget;
    if (captionsFile) {
        captionsTarget.emplace(captionsPath, ExportTarget::Kind::File);
        if (!captionsTarget->check(settings.project, &why) || !captionsTarget->lock(&why))
            return fail(why);
    }
    // What a run that was killed left beside the video goes first; should
    // this one be ended, what it leaves goes too.
    CheckedFile::removeLeftovers(output);
    CheckedFile::removeLeftovers(captionsPath);
    const StopRequest::LeftBehind unfinished([output, captionsPath] {
        CheckedFile::removeLeftovers(output);
        CheckedFile::removeLeftovers(captionsPath);
    });
    ShowScript script;
    if (!script.read(settings.project))
        return fail(script.errorString());
    if (!target.checkUses(script, &why)
        || (captionsTarget && !captionsTarget->checkUses(script, &why)))
        return fail(why);
    CheckedFile file(output);
    if (!file.open())
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, file.errorString()));

    const int fps = settings.framesPerSecond;
    FrameComposer frames(script, settings.size);
    // Two page views in turn: the next page loads and draws in the one while
    // the page read is pictured in the other.
    PageCapture views[2] {{script.allowedFolders(), frames.window().pageRect().size()},
        {script.allowedFolders(), frames.window().pageRect().size()}};

    // A video has none of the buttons the player's own welcome page tells
    // of: without a welcome page of the project's own, it begins with the
    // first page.
    QList<ShowPage> played = script.pages();
    if (!script.hasOwnWelcomePage() && played.size() > 1)
        played.removeFirst();

    // Every page's text first, for the length the whole is likely to have;
    // the speech is made as the frames come to it.
    views[0].preload(played.front().path);
    std::vector<qint64> expectedMs;
    for (const ShowPage &page : played) {
        QString text;
        if (!views[1].textOf(page.path, &text, &why))
            return fail(why);
        expectedMs.push_back(PageSpeech::expectedMs(text, script, page));
        if (stopped())
            return fail(cancelledText());
    }
    const auto framesOf = [fps](qint64 ms) { return (ms * fps + 999) / 1000; };
    qint64 expectedFrames = 0;
    for (qint64 ms : expectedMs)
        expectedFrames += framesOf(ms);

    // The muxer's scratch file goes with the encoder, whatever the end.
    struct Scratch
    {
        QString path;
        ~Scratch()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } scratch {format->muxerScratch};
    VideoEncoder encoder;
    if (!encoder.open(*format, settings.size, fps, file.descriptor()))
        return fail(
            tr("The video \"%1\" cannot be made: %2").arg(outputName, encoder.errorString()));
    const auto soundUpTo = [fps](qint64 frames) { return frames * VideoEncoder::SampleRate / fps; };
    const auto encodingFailed = [&] {
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, encoder.errorString()));
    };

    // The start video fills the screen, its sound at the player's volume.
    if (!script.startVideo().isEmpty()) {
        ProgressLine(progress, expectedFrames).at(tr("start video"), 0);
        if (!StartVideo::addTo(encoder, script.startVideo(), settings.size, fps, stopped, &why)) {
            if (stopped())
                return fail(cancelledText());
            return why.isEmpty() ? encodingFailed() : fail(why);
        }
    }

    // The main window, from its first activation: the agent loads, the music starts.
    ShowSound sound;
    if (!script.music().isEmpty() && !sound.setMusic(script.music(), &why))
        return fail(tr("The background music \"%1\" cannot be played: %2")
                        .arg(QDir::toNativeSeparators(script.music()), why));
    ProgressLine line(progress, expectedFrames);
    // From here on the frames are drawn and encoded behind the pictures of
    // the pages, which the page engine takes its time over.
    EncoderFeed feed(frames, encoder, fps);
    QByteArray mixed;
    qint64 frame = 0; // of the main window
    // Captions go by what is heard: the main window's sound follows the start video's.
    const qint64 windowFromMs = encoder.soundFrames() * 1000 / VideoEncoder::SampleRate;
    CaptionCues captions;
    const int listed = int(script.pages().size()) - 1;
    for (qsizetype p = 0; p < played.size(); ++p) {
        const ShowPage &page = played[p];
        const QString part = page.isWelcome() ? tr("welcome page")
                                              : tr("page %1 of %2").arg(page.row + 1).arg(listed);
        QString text;
        PageCapture &pages = views[p % 2];
        if (!pages.load(page.path, &text, &why))
            return fail(why);
        if (p + 1 < played.size())
            views[(p + 1) % 2].preload(played[p + 1].path);
        frames.showRow(page.row);
        SpokenPage reading(text, script, page, sound, soundUpTo(frame));
        reading.captionInto(&captions, windowFromMs + frame * 1000 / fps);
        text.clear();
        expectedFrames -= framesOf(expectedMs[size_t(p)]);
        for (qint64 f = 0;; ++f, ++frame) {
            if (stopped())
                return fail(cancelledText());
            const qint64 ms = f * 1000 / fps;
            if (!reading.reach(ms))
                return fail(tr("The page \"%1\" cannot be read aloud: %2")
                                .arg(QDir::toNativeSeparators(page.path), reading.error()));
            if (!reading.lastsBeyond(ms))
                break;
            // A page that reads longer than was thought makes the whole longer.
            line.setTotal(
                frame + std::max<qint64>(1, framesOf(reading.expectedMs()) - f) + expectedFrames);
            line.at(part, frame);
            const bool speaking = reading.isSpeaking(ms);
            if (!captionsFile)
                frames.setCaption(captions.textAt(windowFromMs + frame * 1000 / fps));
            FrameComposer::Look look
                = frames.look(pages.picture(speaking ? reading.wordAt(ms) : HeardWord()),
                    frame * 1000 / fps, speaking ? reading.shapeAt(ms) : MouthShape::rest());
            const qint64 at = soundUpTo(frame);
            if (!sound.mix(at, soundUpTo(frame + 1) - at, &mixed))
                return fail(
                    tr("The background music \"%1\" cannot be played: %2")
                        .arg(QDir::toNativeSeparators(script.music()), sound.errorString()));
            if (!feed.add(std::move(look), mixed))
                return encodingFailed();
        }
    }
    line.setTotal(frame);
    line.at(tr("finishing"), frame);
    if (!feed.drain() || !encoder.finish())
        return encodingFailed();
    // The captions take their name first: should the video then fail, they
    // go again, and a new video is never left without its captions.
    CheckedFile captionsOut(captionsPath);
    if (captionsFile
        && (!captionsOut.open() || !captionsOut.write(captions.webVtt()) || !captionsOut.commit()))
        return fail(tr("The captions \"%1\" cannot be written: %2")
                        .arg(QDir::toNativeSeparators(captionsPath), captionsOut.errorString()));
    if (!file.commit()) {
        if (captionsFile)
            QFile::remove(captionsPath);
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, file.errorString()));
    }
    m_durationMs = encoder.frames() * 1000 / fps;
    if (captionsFile)
        m_captionsPath = captionsPath;
    return true;
}
