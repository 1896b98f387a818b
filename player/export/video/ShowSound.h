#pragma once

#include "MusicLoop.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// The sound of the main window's part of an exported show: the background
// music at the player's volume, repeated as the player repeats it, with the
// agent's speech over it; while the agent speaks the music is lowered,
// gliding down and back up, by the player's own figures. Positions count sample frames of the
// encoder's sound (48 kHz stereo) from the moment the main window opens.
class ShowSound
{
public:
    // What the player's music control does: half volume, played 110 times.
    static constexpr float MusicVolume = 0.5f;
    static constexpr int MusicPlays = 110;

    // The music, decoded as it is mixed. False, with *error, when it cannot
    // be played.
    bool setMusic(const QString &path, QString *error);
    // Speech in the encoder's form, heard from frame `at` on, kept until it
    // has been mixed whole.
    void addSpeech(qint64 at, QByteArray samples);

    // The mix of [from, from + count), asked for in order. False, with
    // errorString(), when the music failed on the way.
    bool mix(qint64 from, qint64 count, QByteArray *out);
    QString errorString() const { return m_music.errorString(); }

private:
    struct Clip
    {
        qint64 at;
        QByteArray samples;
        qint64 end() const;
    };
    MusicLoop m_music;
    std::vector<Clip> m_speech;
    float m_duck = 1.0f;
};
