/*
 * Copies a video file into an encoder that is already open, piece by piece in the order the
 * decoder gives them, with the sound turned down on the way. Afterwards it evens out the two
 * streams, so that whatever is added next starts at the same moment in both. Its sums use the
 * encoder's own counts, so framesPerSecond has to be the rate the encoder was opened with.
 */
#include "StartVideo.h"

#include "MediaDecoder.h"
#include "ShowSound.h"
#include "VideoEncoder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The context of this file's messages for translators.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(StartVideo)
};

// The start video's control plays at half volume, as the music's does.
constexpr float Volume = ShowSound::MusicVolume;

} // namespace

namespace StartVideo {

bool addTo(VideoEncoder &encoder, const QString &path, const QSize &size, int framesPerSecond,
    const std::function<bool()> &stopped, QString *error)
{
    // Sample frames that this many pictures last, rounded down: at 30 pictures a second and 48
    // kHz, 10 pictures last 16000.
    const auto soundUpTo = [framesPerSecond](qint64 frames) {
        return frames * VideoEncoder::SampleRate / framesPerSecond;
    };
    const auto notEncoded = [&] {
        error->clear();
        return false;
    };
    MediaDecoder video;
    const auto unplayable = [&] {
        *error = Messages::tr("The start video \"%1\" cannot be played: %2")
                     .arg(QDir::toNativeSeparators(path), video.errorString());
        return false;
    };
    if (!video.open(path, size, framesPerSecond))
        return unplayable();
    QImage frame;
    // Black stands in for the last picture when the file has sound but gives no picture.
    QImage last(size, QImage::Format_RGB32);
    last.fill(Qt::black);
    QByteArray sound;
    for (auto piece = video.next(&frame, &sound); piece != MediaDecoder::Piece::End;
         piece = video.next(&frame, &sound)) {
        if (piece == MediaDecoder::Piece::Failed)
            return unplayable();
        if (stopped())
            return notEncoded();
        if (piece == MediaDecoder::Piece::Frame && !frame.isNull()) {
            last = frame;
            if (!encoder.addFrame(frame))
                return notEncoded();
        } else if (piece == MediaDecoder::Piece::Sound) {
            auto *s = reinterpret_cast<qint16 *>(sound.data());
            for (qsizetype i = 0; i < sound.size() / 2; ++i)
                s[i] = qint16(s[i] * Volume);
            if (!encoder.addSound(sound))
                return notEncoded();
        }
    }
    // The video ends when both its pictures and its sound have.
    while (encoder.soundFrames() > soundUpTo(encoder.frames())) {
        if (!encoder.addFrame(last))
            return notEncoded();
    }
    const qint64 gap = soundUpTo(encoder.frames()) - encoder.soundFrames();
    if (gap > 0 && !encoder.addSound(QByteArray(qsizetype(gap * 2 * VideoEncoder::Channels), '\0')))
        return notEncoded();
    return true;
}

} // namespace StartVideo
