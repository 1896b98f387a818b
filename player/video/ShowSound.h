#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The sound of the main window's part of an exported show: the background
// music at the player's volume, repeated as the player repeats it, with the
// agent's speech over it. Positions count sample frames of the encoder's
// sound (48 kHz stereo) from the moment the main window opens.
class ShowSound
{
public:
    // What the player's music control does: half volume, played 110 times.
    static constexpr float MusicVolume = 0.5f;
    static constexpr int MusicPlays = 110;

    // The decoded music; none for a show without music.
    void setMusic(QByteArray samples) { m_music = std::move(samples); }
    // Speech in the encoder's form, heard from frame `at` on. Speech given
    // earlier that ends before `at` is dropped.
    void addSpeech(qint64 at, QByteArray samples);

    // The mix of [from, from + count).
    QByteArray mix(qint64 from, qint64 count);

private:
    struct Clip
    {
        qint64 at;
        QByteArray samples;
    };
    QByteArray m_music;
    std::vector<Clip> m_speech;
};
