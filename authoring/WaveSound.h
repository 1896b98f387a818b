#pragma once

#include <QByteArray>
#include <QString>

// A wave file's sound, read once, as 16-bit mono samples ready for the sound
// output: PCM of 8 or 16 bits, one or two channels (mixed down).
class WaveSound
{
public:
    // False, and nothing read, for a file that holds no such sound.
    bool read(const QString &path);

    const QByteArray &samples() const { return m_samples; }
    int sampleRate() const { return m_rate; }
    qint64 lengthMs() const;

private:
    QByteArray m_samples;
    int m_rate = 0;
};
