#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <array>

// Builds agent files byte by byte for the agent suites: the header's thirty
// values, nine pictures, and what the 127 ignored bytes of every record hold.
// Deliberately separate from the packing tool, so the two cannot share a fault.
struct AgentFixture
{
    // Header records 1 .. 30 ([0] is record 1). Records 21 .. 29 are filled in
    // from the pictures' sizes unless keepPictureEnds is set.
    std::array<qint32, 30> header {};
    std::array<QByteArray, 10> pictures; // [1] .. [9]; [0] unused
    bool keepPictureEnds = false;
    // Seed for the ignored bytes of each record; 0 leaves them zero.
    quint32 noise = 0;

    // A complete, small agent: faces 40 x 30 in distinct colours, a 100 x 80 skin
    // with a magenta background around a rounded body, 30 x 10 eyes; positions
    // in twips, eyes wandering.
    static AgentFixture small();

    qint32 &record(int r) { return header.at(r - 1); }
    qint32 record(int r) const { return header.at(r - 1); }

    // The header block and the pictures, one after another.
    QByteArray logicalBytes() const;
    // The file: each logical byte at the start of its own 128-byte record.
    QByteArray fileBytes() const;
    // Writes folder/name and returns its path.
    QString write(const QString &folder, const QString &name) const;

    static QByteArray png(const QImage &image);
    static QImage filled(int width, int height, QColor colour);
    // The skin of small(): a magenta frame around a body.
    static QImage smallSkin();
};
