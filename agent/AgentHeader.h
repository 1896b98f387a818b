#pragma once

#include "AgentFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <array>

// The thirty integers at the head of an agent file: where the eyes, the face
// and the mouth sit (twips), how the mouth is drawn, where each picture ends.
class AgentHeader
{
    Q_DECLARE_TR_FUNCTIONS(AgentHeader)

public:
    // From the 4000-byte header block; false when the block is shorter.
    static bool fromBlock(const QByteArray &block, AgentHeader *header);

    // Header record r, 1 .. 30.
    qint32 record(int r) const { return m_records.at(r - 1); }
    void setRecord(int r, qint32 value) { m_records.at(r - 1) = value; }

    // Last logical byte of picture k (1 .. 9); a(0), the header's end, for k = 0.
    qint32 pictureEnd(int k) const;

    // Only the value 1 lets the eyes wander.
    bool eyesWander() const { return record(AgentFormat::EyesWander) == 1; }

    // Records 11 .. 18 as the speech control takes them. False when one of them
    // does not fit in 16 bits; *error then names the setting and its value.
    bool mouthSettings(std::array<qint16, 8> *settings, QString *error) const;

    // Positions and sizes lie within a window as large as the largest skin
    // (4096 pixels, 61440 twips), so nothing computed from them can overflow.
    static constexpr qint32 MaxTwips = 61440;

    // Records 1 .. 10, 19 and 20: positions within -MaxTwips .. MaxTwips, the
    // mouth's width and height within 0 .. MaxTwips. *error names the record.
    bool checkPlaces(QString *error) const;

    // Checks the picture ends against the file's logical size: none negative,
    // none past the end, and no picture larger than any picture can be. *error
    // names the picture and the fault.
    bool checkPictureEnds(qint64 logicalSize, QString *error) const;

private:
    std::array<qint32, AgentFormat::HeaderRecords> m_records {};
};
