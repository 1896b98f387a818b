#pragma once

#include <QByteArray>
#include <QString>
#include <array>

class QIODevice;

// Lays nine pictures and the header out as an agent file: the 4000-byte header
// block, then the pictures back to back, every logical byte at the start of its
// own 128-byte record (the other 127 bytes are zero).
class AgentPacker
{
public:
    // header: records 1 .. 30; records 21 .. 29 are replaced by where each
    // picture ends. False when the pictures do not fit in 32-bit positions.
    static bool pack(std::array<qint32, 30> header, const std::array<QByteArray, 10> &pictures,
        QIODevice *out, QString *error);
    // The header as it is written, with the picture ends filled in.
    static std::array<qint32, 30> withPictureEnds(
        std::array<qint32, 30> header, const std::array<QByteArray, 10> &pictures, bool *fits);
};
