#pragma once

#include "MediaDecoder.h"

#include <QByteArray>
#include <QString>

// The background music as the player plays it, decoded as it is heard, a
// little at a time however long the file is (or claims to be), its plays
// following each other without a gap, sample for sample. Sound in the
// encoder's form: 48 kHz stereo 16-bit.
class MusicLoop
{
public:
    // False, with *error, when the file cannot be played; decodes its first
    // sound to know.
    bool open(const QString &path, int plays, QString *error);
    bool isOpen() const { return m_plays > 0; }

    // The next `frames` sample frames; silence once every play is over.
    // False, with errorString(), when the file failed on a later play.
    bool read(qint64 frames, QByteArray *samples);
    QString errorString() const { return m_error; }

private:
    // Takes decoded sound into m_pending; false at a play's end or on failure.
    bool decodeMore();

    QString m_path;
    MediaDecoder m_decoder;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    int m_plays = 0;
    int m_played = 0;
    qint64 m_playBytes = 0;
    QString m_error;
};
