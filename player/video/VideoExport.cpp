/*
 * Turns a project into a video in two passes over its pages. The first loads each page and builds
 * its reading, which fixes the length of the main window's part before encoding starts; the second
 * draws one frame at a time and gives the encoder each picture with the stretch of sound that
 * belongs to it. A start video goes into the same encoder between the two passes. The encoder
 * writes through the descriptor of a CheckedFile, so the output path changes only at the commit
 * near the end, and a return before that leaves it as it was.
 */
#include "VideoExport.h"

#include "CheckedFile.h"
#include "ExportTarget.h"
#include "FrameComposer.h"
#include "MediaDecoder.h"
#include "PageCapture.h"
#include "PageReading.h"
#include "ShowScript.h"
#include "ShowSound.h"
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

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VideoExport", text);
}

QString cancelledText()
{
    return tr("The video was not made: it was cancelled.");
}

// Tells of the progress once per page and per whole percent.
class ProgressLine
{
public:
    // The total is kept at 1 or more because at() divides by it. The callback is held by
    // reference, so it must outlive this object.
    ProgressLine(const VideoExport::Progress &progress, qint64 totalFrames)
        : m_progress(progress)
        , m_total(std::max<qint64>(totalFrames, 1))
    { }

    void at(const QString &part, qint64 frame)
    {
        // With 300 frames in all, frame 150 gives 50 and frames 150 to 152 share that percent, so
        // only the first of them is told.
        const int percent = int(std::min<qint64>(100, frame * 100 / m_total));
        if (!m_progress || (part == m_part && percent == m_percent))
            return;
        m_part = part;
        m_percent = percent;
        m_progress(tr("%1, %2 %").arg(part).arg(percent));
    }

private:
    const VideoExport::Progress &m_progress;
    qint64 m_total;
    QString m_part;
    // No real percent is -1, so the first call gets through.
    int m_percent = -1;
};

} // namespace

bool VideoExport::run(
    const Settings &settings, const Progress &progress, const std::atomic<bool> *cancelled)
{
    m_error.clear();
    m_durationMs = 0;
    const QString output = QFileInfo(settings.output).absoluteFilePath();
    const QString outputName = QDir::toNativeSeparators(output);
    // A null flag means that the export cannot be cancelled.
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
    const std::optional<VideoFormat> format = VideoFormat::forFile(output, settings.size, &why);
    if (!format)
        return fail(why);
    // Refused before anything is written; one export at a time into a file.
    ExportTarget target(settings.output, ExportTarget::Kind::File);
    // The lock is taken only after the check has passed, and before the leftovers are removed,
    // since removal cannot tell a dead run's file from one still being written.
    if (!target.check(settings.project, &why) || !target.lock(&why))
        return fail(why);
    // What a run that was killed left beside the video goes first; should
    // this one be ended, what it leaves goes too.
    CheckedFile::removeLeftovers(output);
    const StopRequest::LeftBehind unfinished([output] { CheckedFile::removeLeftovers(output); });
    ShowScript script;
    if (!script.read(settings.project))
        return fail(script.errorString());
    if (!target.checkUses(script, &why))
        return fail(why);
    // Declared before the encoder, so it outlives it: the encoder is gone before the descriptor it
    // writes to is closed.
    CheckedFile file(output);
    if (!file.open())
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, file.errorString()));

    const int fps = settings.framesPerSecond;
    FrameComposer frames(script, settings.size);
    PageCapture pages(script.allowedFolders(), frames.window().pageRect().size());

    // Every page's reading first, so the length of the whole is known.
    std::vector<PageReading> readings;
    qint64 totalFrames = 0;
    for (const ShowPage &page : script.pages()) {
        QString text;
        if (!pages.load(page.path, &text, &why))
            return fail(why);
        readings.push_back(PageReading::of(text, script));
        if (!readings.back().isValid())
            return fail(tr("The page \"%1\" cannot be read aloud: %2")
                            .arg(QDir::toNativeSeparators(page.path), readings.back().error()));
        // Rounded up to whole frames: a stay of 1010 ms at 30 fps is 30.3 frames and takes 31. The
        // second pass uses the same formula, so its frame counter ends exactly at this total.
        totalFrames += (readings.back().stayMs() * fps + 999) / 1000;
        if (stopped())
            return fail(cancelledText());
    }

    // The muxer's scratch file goes with the encoder, whatever the end.
    struct Scratch
    {
        // Empty when the format needs no scratch file. Standing ahead of the encoder, this object
        // is destroyed after it, so the file is removed once the encoder has let go of it.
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
    // Sound position at the start of a video frame, worked out from the frame count each time so
    // that rounding never adds up. At 48 kHz and 29 fps, 5 frames end at 8275 and 6 at 9931: the
    // sixth gets 1656 samples where the earlier ones got 1655.
    const auto soundUpTo = [fps](qint64 frames) { return frames * VideoEncoder::SampleRate / fps; };
    const auto encodingFailed = [&] {
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, encoder.errorString()));
    };

    // The start video fills the screen, its sound at the player's volume.
    if (!script.startVideo().isEmpty()) {
        ProgressLine(progress, totalFrames).at(tr("start video"), 0);
        if (!StartVideo::addTo(encoder, script.startVideo(), settings.size, fps, stopped, &why)) {
            if (stopped())
                return fail(cancelledText());
            // An empty reason is taken to mean that the encoder failed, whose own message is then
            // used.
            return why.isEmpty() ? encodingFailed() : fail(why);
        }
    }

    // The main window, from its first activation: the agent loads, the music starts.
    ShowSound sound;
    if (!script.music().isEmpty()) {
        QByteArray music;
        if (!MediaDecoder::decodeSound(script.music(), &music, &why))
            return fail(tr("The background music \"%1\" cannot be played: %2")
                            .arg(QDir::toNativeSeparators(script.music()), why));
        sound.setMusic(std::move(music));
    }
    ProgressLine line(progress, totalFrames);
    // Runs on across pages and starts at 0 after the start video, so music and speech positions
    // count from the opening of the main window.
    qint64 frame = 0; // of the main window
    // The welcome page comes first and is not counted: five pages give "page 1 of 4" for row 0.
    const int listed = int(script.pages().size()) - 1;
    for (size_t p = 0; p < readings.size(); ++p) {
        const ShowPage &page = script.pages()[qsizetype(p)];
        const PageReading &reading = readings[p];
        const QString part = page.isWelcome() ? tr("welcome page")
                                              : tr("page %1 of %2").arg(page.row + 1).arg(listed);
        QString text;
        // The first pass went through the same PageCapture and left its last page loaded, so each
        // page is loaded again before its pictures are taken.
        if (!pages.load(page.path, &text, &why))
            return fail(why);
        frames.showRow(page.row);
        const qint64 speechMs = reading.isRead() ? reading.speech().durationMs() : 0;
        // Placed at the sound position of the page's first frame, so voice, marked word and mouth
        // start together.
        if (reading.isRead())
            sound.addSpeech(soundUpTo(frame),
                MediaDecoder::fromMono(reading.speech().samples(), reading.speech().sampleRate()));

        const qint64 pageFrames = (reading.stayMs() * fps + 999) / 1000;
        for (qint64 f = 0; f < pageFrames; ++f, ++frame) {
            if (stopped())
                return fail(cancelledText());
            line.at(part, frame);
            // Time within this page, which the speech is looked up by; the composer gets the time
            // since the window opened instead. Once the speech is over, the rest of the stay shows
            // a default HeardWord and the mouth at rest.
            const qint64 ms = f * 1000 / fps;
            const bool speaking = ms < speechMs;
            const QImage picture = frames.frame(
                pages.picture(speaking ? reading.speech().wordAt(ms) : HeardWord()),
                frame * 1000 / fps, speaking ? reading.speech().shapeAt(ms) : MouthShape::rest());
            // The length is the distance to the next frame's position, so neighbouring stretches
            // meet without gap or overlap.
            const qint64 at = soundUpTo(frame);
            if (!encoder.addFrame(picture)
                || !encoder.addSound(sound.mix(at, soundUpTo(frame + 1) - at)))
                return encodingFailed();
        }
    }
    line.at(tr("finishing"), totalFrames);
    if (!encoder.finish())
        return encodingFailed();
    // Must follow finish(), as the encoder may still write to the descriptor until then.
    if (!file.commit())
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, file.errorString()));
    // Taken from the encoder's own count, not from totalFrames, which leaves out the start video.
    m_durationMs = encoder.frames() * 1000 / fps;
    return true;
}
