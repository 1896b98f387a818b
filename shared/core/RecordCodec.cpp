/*
 * Converts between a RecordValue and the little-endian bytes of one record. encode writes the type
 * word and then only the bytes the value needs, leaving padding to its caller. decode checks the
 * available length before it reads each part, so cut-off or damaged input ends in a message and no
 * value. Neither keeps any state between calls.
 */
#include "RecordCodec.h"

#include "Cp1252.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstring>

namespace {

// The context of this file's messages for translators.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(RecordCodec)
};

void appendWord(QByteArray &out, quint16 word)
{
    char b[2];
    qToLittleEndian(word, b);
    out.append(b, 2);
}

} // namespace

namespace RecordCodec {

std::optional<QByteArray> encode(const RecordValue &value, QString *error)
{
    QByteArray out;
    switch (value.kind()) {
    case RecordValue::Kind::Empty:
        appendWord(out, TypeEmpty);
        break;
    case RecordValue::Kind::Integer: {
        appendWord(out, TypeInteger);
        char b[4];
        qToLittleEndian(value.toInt(), b);
        out.append(b, 4);
        break;
    }
    case RecordValue::Kind::Double: {
        appendWord(out, TypeDouble);
        char b[8];
        qToLittleEndian(value.toDouble(), b);
        out.append(b, 8);
        break;
    }
    case RecordValue::Kind::Text: {
        const QByteArray text = Cp1252::fromUnicode(value.toText());
        // Measured after the conversion, since the limit is in stored bytes: type word, length
        // word and 124 bytes of text fill the 128 exactly. The check also keeps the cast to
        // quint16 below from losing anything.
        if (text.size() > MaxTextBytes) {
            if (error)
                *error = Messages::tr("The text \"%1\" is %2 characters long; at most %3 fit.")
                             .arg(value.toText())
                             .arg(text.size())
                             .arg(MaxTextBytes);
            return std::nullopt;
        }
        appendWord(out, TypeText);
        appendWord(out, quint16(text.size()));
        out.append(text);
        break;
    }
    }
    return out;
}

std::optional<RecordValue> decode(const QByteArray &bytes, QString *error)
{
    // The reasons are clauses without a capital or full stop, because ProjectReader::get puts them
    // into its own sentence after "as".
    auto fail = [error](const QString &why) -> std::optional<RecordValue> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // Bytes beyond one record are ignored, so a longer buffer cannot lend its next record to this
    // value.
    const qint64 available = qMin<qint64>(bytes.size(), RecordSize);
    if (available < 2)
        return fail(Messages::tr("the record ends inside its type word"));

    const quint16 type = qFromLittleEndian<quint16>(data);
    switch (type) {
    case TypeEmpty:
        return RecordValue();
    case TypeInteger:
        // Two bytes of type and four of number; a double needs 2 + 8 = 10 in the same way.
        if (available < 6)
            return fail(Messages::tr("the record ends inside its number"));
        return RecordValue::fromInt(qFromLittleEndian<qint32>(data + 2));
    case TypeDouble:
        if (available < 10)
            return fail(Messages::tr("the record ends inside its number"));
        // data + 2 need not be aligned for a double; qFromLittleEndian accepts any address, which
        // a plain pointer cast would not.
        return RecordValue::fromDouble(qFromLittleEndian<double>(data + 2));
    case TypeText: {
        if (available < 4)
            return fail(Messages::tr("the record ends inside its text length"));
        const quint16 length = qFromLittleEndian<quint16>(data + 2);
        // Tested before the available bytes, to tell a damaged length from a file that is cut
        // short: 200 can fit no record, while 10 with only 12 bytes at hand fails the next test,
        // as 4 + 10 is 14.
        if (length > MaxTextBytes)
            return fail(
                Messages::tr("its text of %1 bytes runs past the end of the record").arg(length));
        if (4 + length > available)
            return fail(Messages::tr("its text runs past the end of the file"));
        // Takes exactly length bytes, so whatever fills the rest of the record never reaches the
        // text.
        return RecordValue::fromText(
            Cp1252::toUnicode(QByteArray(reinterpret_cast<const char *>(data + 4), length)));
    }
    default:
        return fail(Messages::tr("it has the unknown type %1").arg(type));
    }
}

} // namespace RecordCodec
