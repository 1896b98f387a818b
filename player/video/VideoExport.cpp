#include "VideoExport.h"

#include "AgentMotion.h"
#include "AgentPortrait.h"
#include "CheckedFile.h"
#include "MediaDecoder.h"
#include "PageCapture.h"
#include "PageReading.h"
#include "ShowScript.h"
#include "ShowSound.h"
#include "VideoEncoder.h"
#include "VideoFormat.h"
#include "WindowPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <memory>
#include <optional>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VideoExport", text);
}

// Tells of the progress once per page and per whole percent.
class ProgressLine
{
public:
    ProgressLine(const VideoExport::Progress &progress, qint64 totalFrames)
        : m_progress(progress)
        , m_total(std::max<qint64>(totalFrames, 1))
    { }

    void at(const QString &part, qint64 frame)
    {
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
    const auto stopped = [cancelled] { return cancelled && cancelled->load(); };
    const auto fail = [this](const QString &message) {
        m_error = message;
        return false;
    };
    // What a run that was killed left beside the video goes first.
    CheckedFile::removeLeftovers(output);

    if (settings.size.width() < 16 || settings.size.height() < 16 || settings.size.width() % 2
        || settings.size.height() % 2 || settings.size.width() > 7680
        || settings.size.height() > 4320)
        return fail(tr("The frame size %1x%2 cannot be made: width and height must be even, "
                       "from 16x16 to 7680x4320.")
                        .arg(settings.size.width())
                        .arg(settings.size.height()));
    QString why;
    const std::optional<VideoFormat> format = VideoFormat::forFile(output, settings.size, &why);
    if (!format)
        return fail(why);
    ShowScript script;
    if (!script.read(settings.project))
        return fail(script.errorString());
    CheckedFile file(output);
    if (!file.open())
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, file.errorString()));

    const int fps = settings.framesPerSecond;
    const QSize canvas = WindowPicture::laidOutSize(settings.size);
    WindowPicture window(script, canvas);
    PageCapture pages(script.allowedFolders(), window.pageRect().size());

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
        totalFrames += (readings.back().stayMs() * fps + 999) / 1000;
        if (stopped())
            return fail(tr("The video was not made: it was cancelled."));
    }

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
        MediaDecoder video;
        if (!video.open(script.startVideo(), settings.size, fps))
            return fail(
                tr("The start video \"%1\" cannot be played: %2")
                    .arg(QDir::toNativeSeparators(script.startVideo()), video.errorString()));
        QImage frame;
        QImage last(settings.size, QImage::Format_RGB32);
        last.fill(Qt::black);
        QByteArray sound;
        ProgressLine line(progress, totalFrames);
        for (MediaDecoder::Piece piece = video.next(&frame, &sound);
             piece != MediaDecoder::Piece::End; piece = video.next(&frame, &sound)) {
            if (piece == MediaDecoder::Piece::Failed)
                return fail(
                    tr("The start video \"%1\" cannot be played: %2")
                        .arg(QDir::toNativeSeparators(script.startVideo()), video.errorString()));
            if (stopped())
                return fail(tr("The video was not made: it was cancelled."));
            bool ok = true;
            if (piece == MediaDecoder::Piece::Frame && !frame.isNull()) {
                last = frame;
                ok = encoder.addFrame(frame);
                line.at(tr("start video"), 0);
            } else if (piece == MediaDecoder::Piece::Sound) {
                auto *s = reinterpret_cast<qint16 *>(sound.data());
                for (qsizetype i = 0; i < sound.size() / 2; ++i)
                    s[i] = qint16(s[i] * ShowSound::MusicVolume);
                ok = encoder.addSound(sound);
            }
            if (!ok)
                return encodingFailed();
        }
        // The video ends when both its pictures and its sound have.
        while (encoder.soundFrames() > soundUpTo(encoder.frames()))
            if (!encoder.addFrame(last))
                return encodingFailed();
        const qint64 gap = soundUpTo(encoder.frames()) - encoder.soundFrames();
        if (gap > 0 && !encoder.addSound(QByteArray(qsizetype(gap * 4), '\0')))
            return encodingFailed();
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
    std::optional<AgentPortrait> agent;
    std::optional<AgentMotion> motion;
    if (script.showsAgent()) {
        agent.emplace(script.agent());
        motion.emplace(script.agent());
    }

    ProgressLine line(progress, totalFrames);
    qint64 frame = 0; // of the main window
    const int listed = int(script.pages().size()) - 1;
    for (size_t p = 0; p < readings.size(); ++p) {
        const ShowPage &page = script.pages()[qsizetype(p)];
        const PageReading &reading = readings[p];
        const QString part = page.isWelcome() ? tr("welcome page")
                                              : tr("page %1 of %2").arg(page.row + 1).arg(listed);
        QString text;
        if (!pages.load(page.path, &text, &why))
            return fail(why);
        const QImage windowPicture = window.picture(page.row);
        const qint64 speechMs = reading.isRead() ? reading.speech().durationMs() : 0;
        if (reading.isRead())
            sound.addSpeech(soundUpTo(frame),
                MediaDecoder::fromMono(reading.speech().samples(), reading.speech().sampleRate()));

        QImage base;
        qint64 pageKey = -1;
        const qint64 frames = (reading.stayMs() * fps + 999) / 1000;
        for (qint64 f = 0; f < frames; ++f, ++frame) {
            if (stopped())
                return fail(tr("The video was not made: it was cancelled."));
            line.at(part, frame);
            const qint64 ms = f * 1000 / fps;
            const bool speaking = ms < speechMs;
            const QImage pagePicture
                = pages.picture(speaking ? reading.speech().wordAt(ms) : HeardWord());
            if (pagePicture.cacheKey() != pageKey) {
                pageKey = pagePicture.cacheKey();
                base = windowPicture;
                QPainter painter(&base);
                painter.drawImage(window.pageRect().topLeft(), pagePicture);
            }
            QImage picture = base;
            if (agent) {
                motion->advanceTo(frame * 1000 / fps);
                QPainter painter(&picture);
                agent->paint(painter, window.agentAt(), motion->face(), motion->eyesTwips(),
                    speaking ? reading.speech().shapeAt(ms) : MouthShape::rest());
            }
            if (canvas != settings.size)
                picture = picture.scaled(
                    settings.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const qint64 at = soundUpTo(frame);
            if (!encoder.addFrame(picture)
                || !encoder.addSound(sound.mix(at, soundUpTo(frame + 1) - at)))
                return encodingFailed();
        }
    }
    line.at(tr("finishing"), totalFrames);
    if (!encoder.finish())
        return encodingFailed();
    if (!file.commit())
        return fail(
            tr("The video \"%1\" cannot be written: %2").arg(outputName, file.errorString()));
    m_durationMs = encoder.frames() * 1000 / fps;
    return true;
}
