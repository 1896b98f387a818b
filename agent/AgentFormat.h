#pragma once

#include <QtGlobal>

// Layout of an agent file. Only the first byte of each 128-byte record carries
// data, so logical byte i (counted from 1) lies at file offset (i - 1) * 128.
// The first 4000 logical bytes are the header: thirty 32-bit integers, least
// significant byte first, each at the start of a 128-byte header record.
namespace AgentFormat {

constexpr qint64 RecordSize = 128;
constexpr qint64 HeaderBytes = 4000;
constexpr int HeaderRecords = 30;
constexpr int Pictures = 9;

// Header records, numbered from 1.
enum Record {
    EyesHomeLeft = 1,
    EyesHomeTop = 2,
    EyesRightLimit = 3,
    EyesLeftLimit = 4,
    EyesLowerLimit = 5,
    EyesUpperLimit = 6,
    MouthLeft = 7,
    MouthTop = 8,
    MouthWidth = 9,
    MouthHeight = 10,
    FirstMouthSetting = 11, // .. 18
    FaceLeft = 19,
    FaceTop = 20,
    FirstPictureEnd = 21, // .. 29: last logical byte of pictures 1 .. 9
    EyesWander = 30,
};

// Pictures, numbered from 1.
enum Picture {
    NeutralFace = 1, // 2 .. 7 are the expression faces
    Skin = 8,
    Eyes = 9,
};

constexpr qint64 fileOffset(qint64 logicalByte)
{
    return (logicalByte - 1) * RecordSize;
}

// Offset of byte b (0 .. 3) of header record r within the header block.
constexpr qint64 headerBlockOffset(int record, int byte)
{
    return qint64(record - 1) * RecordSize + byte;
}

// How many logical bytes a file of this size holds.
constexpr qint64 logicalSize(qint64 fileSize)
{
    return fileSize <= 0 ? 0 : (fileSize + RecordSize - 1) / RecordSize;
}

// "neutral face", "expression face", "skin" or "eyes", for messages and listings.
const char *pictureRole(int picture);

} // namespace AgentFormat
