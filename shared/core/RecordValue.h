#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One value of a project record: empty, a 32-bit integer, a double or a text.
class RecordValue
{
public:
    enum class Kind { Empty, Integer, Double, Text };

    RecordValue() = default;
    static RecordValue fromInt(qint32 value);
    static RecordValue fromDouble(double value);
    static RecordValue fromText(const QString &text);

    Kind kind() const { return m_kind; }

    // True for an empty value and for a text of length 0: readers treat both as "no file given".
    bool isEmpty() const;

    // Conversions the readers use; an empty value gives "" and 0.
    QString toText() const;
    qint32 toInt() const;
    double toDouble() const;

    bool operator==(const RecordValue &other) const;
    bool operator!=(const RecordValue &other) const { return !(*this == other); }

private:
    Kind m_kind = Kind::Empty;
    qint32 m_int = 0;
    double m_double = 0;
    QString m_text;
};

Q_DECLARE_METATYPE(RecordValue)
