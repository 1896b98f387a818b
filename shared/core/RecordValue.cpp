/*
 * Holds one value in the member that m_kind names, while the other members keep their defaults.
 * The factories set the kind and its member together, and the conversions and the comparison
 * switch on the kind before they read a member. A conversion never fails: what has no number gives
 * 0.
 */
#include "RecordValue.h"

#include <cmath>
#include <limits>

RecordValue RecordValue::fromInt(qint32 value)
{
    RecordValue v;
    v.m_kind = Kind::Integer;
    v.m_int = value;
    return v;
}

RecordValue RecordValue::fromDouble(double value)
{
    RecordValue v;
    v.m_kind = Kind::Double;
    v.m_double = value;
    return v;
}

RecordValue RecordValue::fromText(const QString &text)
{
    RecordValue v;
    v.m_kind = Kind::Text;
    v.m_text = text;
    return v;
}

bool RecordValue::isEmpty() const
{
    return m_kind == Kind::Empty || (m_kind == Kind::Text && m_text.isEmpty());
}

QString RecordValue::toText() const
{
    switch (m_kind) {
    case Kind::Empty:
        return QString();
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Double:
        // Fifteen digits hide binary rounding, so 0.1 + 0.2 shows as "0.3"; the text may therefore
        // not give back the very same double.
        return QString::number(m_double, 'g', 15);
    case Kind::Text:
        return m_text;
    }
    return QString();
}

static qint32 clampToInt32(double d)
{
    // NaN compares false with both limits below and would otherwise reach the cast.
    if (std::isnan(d))
        return 0;
    // Round half to even, as the stored speeds and voices were whole numbers anyway.
    const double r = std::nearbyint(d);
    // The limits are checked before the cast, because casting a double outside the range of qint32
    // is undefined. 3e9 gives 2147483647, while 2.5 is rounded to 2 and passes.
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(r);
}

qint32 RecordValue::toInt() const
{
    // A stored whole number as it is; anything else by way of its number.
    return m_kind == Kind::Integer ? m_int : clampToInt32(toDouble());
}

double RecordValue::toDouble() const
{
    switch (m_kind) {
    case Kind::Empty:
        return 0;
    case Kind::Integer:
        return m_int;
    case Kind::Double:
        return m_double;
    case Kind::Text: {
        bool ok = false;
        // QString's conversion uses the C locale whatever the user's settings: "1.5" gives 1.5,
        // but "1,5" is no number and gives 0.
        const double d = m_text.trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    }
    return 0;
}

bool RecordValue::operator==(const RecordValue &other) const
{
    // Kinds are compared first and nothing is converted, so the integer 1 differs from the double
    // 1.0 and an empty value from an empty text.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Empty:
        return true;
    case Kind::Integer:
        return m_int == other.m_int;
    case Kind::Double:
        // NaN is unequal to itself in C++; the second test makes two NaN values equal, so a copy
        // still equals its source.
        return m_double == other.m_double || (std::isnan(m_double) && std::isnan(other.m_double));
    case Kind::Text:
        return m_text == other.m_text;
    }
    return false;
}
