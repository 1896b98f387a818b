#pragma once

#include <QByteArray>

#include <vector>

// What a stretch of speech sounds like, ten milliseconds at a time: its
// loudness and the shape of its spectrum on a mel scale. Two voices saying the
// same words give curves alike enough to be laid over each other, which is
// how a recording is matched to a synthesised reading of its text.
class SoundFeatures
{
public:
    static constexpr int SampleRate = 16000;
    static constexpr int FrameMs = 10;
    static constexpr int Bands = 20;

    // 16-bit mono samples at SampleRate.
    static SoundFeatures of(const qint16 *samples, qsizetype count);
    static SoundFeatures of(const std::vector<qint16> &samples)
    {
        return of(samples.data(), qsizetype(samples.size()));
    }

    // 16-bit mono samples at `rate` brought to SampleRate.
    static std::vector<qint16> resampled(const QByteArray &pcm, int rate);

    int frames() const { return int(m_energy.size()); }
    // Decibels below full scale (0 the loudest), per frame.
    float energy(int frame) const { return m_energy[size_t(frame)]; }
    // Log mel bands of one frame, normalised over the whole sound so that the
    // level of a microphone or of a room does not count.
    const float *bands(int frame) const { return &m_bands[size_t(frame) * Bands]; }

    // Which frames hold speech: louder than the sound's own quiet floor by a
    // margin, with short gaps inside words bridged and clicks ignored.
    std::vector<bool> speech() const;

private:
    std::vector<float> m_energy;
    std::vector<float> m_bands;
};
