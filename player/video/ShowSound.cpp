/*
 * Mixes music and speech by adding them up as floats and cutting the sum to 16 bits at the end.
 * addSpeech forgets finished clips, so blocks should be asked for in rising order: one from before
 * the latest `at` may lack speech already dropped.
 */
#include "ShowSound.h"

#include "VideoEncoder.h"

#include <algorithm>

namespace {

constexpr qint64 BytesPerFrame = 2 * VideoEncoder::Channels;

} // namespace

void ShowSound::addSpeech(qint64 at, QByteArray samples)
{
    // A clip at 48000 with 192000 bytes lasts 48000 frames and goes once `at` reaches 96000.
    m_speech.erase(
        std::remove_if(m_speech.begin(), m_speech.end(),
            [at](const Clip &c) { return c.at + c.samples.size() / BytesPerFrame <= at; }),
        m_speech.end());
    m_speech.push_back({at, std::move(samples)});
}

QByteArray ShowSound::mix(qint64 from, qint64 count)
{
    const qint64 values = count * VideoEncoder::Channels;
    std::vector<float> sum(size_t(values), 0.0f);
    const auto *music = reinterpret_cast<const qint16 *>(m_music.constData());
    const qint64 musicValues = m_music.size() / 2;
    if (musicValues > 0) {
        // The position wraps round the music until its plays are used up; after that only speech
        // is heard.
        const qint64 end = musicValues * MusicPlays;
        for (qint64 i = 0, v = from * VideoEncoder::Channels; i < values && v < end; ++i, ++v)
            sum[size_t(i)] += music[v % musicValues] * MusicVolume;
    }
    for (const Clip &clip : m_speech) {
        const auto *speech = reinterpret_cast<const qint16 *>(clip.samples.constData());
        const qint64 clipValues = clip.samples.size() / 2;
        // With a clip at 1000 and a block of 200 frames from 900, offset is -200, so the speech
        // enters at value 200, 100 frames in.
        const qint64 offset = (from - clip.at) * VideoEncoder::Channels;
        const qint64 first = std::max<qint64>(0, -offset);
        const qint64 last = std::min(values, clipValues - offset);
        for (qint64 i = first; i < last; ++i)
            sum[size_t(i)] += speech[offset + i];
    }
    QByteArray out(qsizetype(values * 2), Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(out.data());
    for (qint64 i = 0; i < values; ++i)
        samples[i] = qint16(std::clamp(sum[size_t(i)], -32768.0f, 32767.0f));
    return out;
}
