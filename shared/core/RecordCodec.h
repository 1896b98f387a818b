#pragma once

#include "RecordValue.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Byte layout of one 128-byte project record: a little-endian type word
// (0 empty, 3 int32, 5 double, 8 text) and the value that follows it.
namespace RecordCodec {

constexpr int RecordSize = 128;
constexpr int MaxTextBytes = RecordSize - 4;

enum TypeWord : quint16 { TypeEmpty = 0, TypeInteger = 3, TypeDouble = 5, TypeText = 8 };

constexpr qint64 recordOffset(int record)
{
    return qint64(record - 1) * RecordSize;
}

// The value's bytes without padding, or nothing (and *error) when it does not fit a record.
std::optional<QByteArray> encode(const RecordValue &value, QString *error = nullptr);

// Decodes the bytes at a record's start; `bytes` holds what the file has of the
// record (up to 128 bytes). Nothing when the value runs past them or the type is unknown.
std::optional<RecordValue> decode(const QByteArray &bytes, QString *error = nullptr);

} // namespace RecordCodec
