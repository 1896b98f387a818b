/*
 * Judges typed text by the limits the bar has at that moment, so the bar must outlive the
 * validator.
 */
#include "BarValueValidator.h"

#include <QScrollBar>

BarValueValidator::BarValueValidator(const QScrollBar *bar, QObject *parent)
    : QValidator(parent)
    , m_bar(bar)
{ }

QValidator::State BarValueValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    for (const QChar c : std::as_const(input)) {
        if (c < u'0' || c > u'9')
            return Invalid;
    }
    bool ok = false;
    // Digits too many for an int fail here and count as too large.
    const int value = input.toInt(&ok);
    if (!ok || value > m_bar->maximum())
        return Invalid;
    // With a range of 10 to 200, "1" must stay typeable because "15" may follow.
    return value < m_bar->minimum() ? Intermediate : Acceptable;
}

void BarValueValidator::fixup(QString &input) const
{
    input = QString::number(m_bar->value());
}
