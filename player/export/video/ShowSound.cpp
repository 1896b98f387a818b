/*
 * Mixes one block of sound at a time from the music and the speech clips that overlap it. mix()
 * adds both as floats, with the music scaled by a gain that moves a small step per sample frame,
 * and turns the sum into 16-bit values at the end. The music only runs forward and m_duck carries
 * the gain from block to block, so blocks have to be asked for in order and without holes.
 */
#include "ShowSound.h"

#include "LoopingMusic.h"
#include "VideoEncoder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 BytesPerFrame = 2 * VideoEncoder::Channels;
constexpr qint64 GlideFrames = qint64(LoopingMusic::GlideMs) * VideoEncoder::SampleRate / 1000;
// Decibels become a factor on the amplitude: -20 dB, for example, would give 0.1.
const float SpeechDuck = float(std::pow(10.0, LoopingMusic::DuckDb / 20));

} // namespace

qint64 ShowSound::Clip::end() const
{
    return at + samples.size() / BytesPerFrame;
}

bool ShowSound::setMusic(const QString &path, QString *error)
{
    return m_music.open(path, MusicPlays, error);
}

void ShowSound::addSpeech(qint64 at, QByteArray samples)
{
    m_speech.push_back({at, std::move(samples)});
}

bool ShowSound::mix(qint64 from, qint64 count, QByteArray *out)
{
    const qint64 values = count * VideoEncoder::Channels;
    std::vector<float> sum(size_t(values), 0.0f);
    if (m_music.isOpen()) {
        QByteArray music;
        if (!m_music.read(count, &music))
            return false;
        // Lowered while a voice is heard, from a glide's length before it
        // where that is known, and back up once it has ended.
        std::vector<bool> voiced(size_t(count), false);
        for (const Clip &clip : m_speech) {
            // Positions are relative to the block. A clip wholly outside it gives last <= first,
            // and the loop does nothing.
            const qint64 first = std::max<qint64>(0, clip.at - GlideFrames - from);
            const qint64 last = std::min(count, clip.end() - from);
            for (qint64 i = first; i < last; ++i)
                voiced[size_t(i)] = true;
        }
        const float step = (1.0f - SpeechDuck) / float(GlideFrames);
        const auto *m = reinterpret_cast<const qint16 *>(music.constData());
        for (qint64 i = 0; i < count; ++i) {
            m_duck = voiced[size_t(i)] ? std::max(SpeechDuck, m_duck - step)
                                       : std::min(1.0f, m_duck + step);
            const float gain = MusicVolume * m_duck;
            for (int c = 0; c < VideoEncoder::Channels; ++c) {
                const qint64 v = i * VideoEncoder::Channels + c;
                sum[size_t(v)] += m[v] * gain;
            }
        }
    }
    for (const Clip &clip : m_speech) {
        const auto *speech = reinterpret_cast<const qint16 *>(clip.samples.constData());
        const qint64 clipValues = clip.samples.size() / 2;
        // Index of the block's first value within the clip, negative when the clip starts later.
        // With from 1000 and clip.at 1200 it is -400, so mixing starts at value 400 of the block,
        // which is frame 200.
        const qint64 offset = (from - clip.at) * VideoEncoder::Channels;
        const qint64 first = std::max<qint64>(0, -offset);
        const qint64 last = std::min(values, clipValues - offset);
        for (qint64 i = first; i < last; ++i)
            sum[size_t(i)] += speech[offset + i];
    }
    // What has been heard whole is not needed again.
    m_speech.erase(std::remove_if(m_speech.begin(), m_speech.end(),
                       [end = from + count](const Clip &c) { return c.end() <= end; }),
        m_speech.end());
    out->resize(qsizetype(values * 2));
    auto *samples = reinterpret_cast<qint16 *>(out->data());
    // Music and voices together can pass the 16-bit range; they are held at its ends, as a plain
    // cast would not be defined there.
    for (qint64 i = 0; i < values; ++i)
        samples[i] = qint16(std::clamp(sum[size_t(i)], -32768.0f, 32767.0f));
    return true;
}
