#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <atomic>

// Reads the sound of a file whole (WAVE, FLAC, Ogg, Opus, MP3, M4A, or the
// sound track of a video) as 16-bit mono samples at a chosen rate.
// Blocks for a moment per minute of sound: run it off the UI thread.
class SoundFile
{
    Q_DECLARE_TR_FUNCTIONS(SoundFile)

public:
    // A longer file is refused rather than read into memory.
    static constexpr qint64 MaximumMs = 60 * 60 * 1000;

    struct Result
    {
        QByteArray samples;
        int rate = 0;
        QString error; // empty when read
        bool isValid() const { return error.isEmpty(); }
        qint64 durationMs() const { return rate > 0 ? samples.size() / 2 * 1000 / rate : 0; }
    };

    static Result read(const QString &path, int rate, const std::atomic<bool> *cancel = nullptr);
};
