#pragma once

#include <QValidator>

class QScrollBar;

// Lets a box beside a scroll bar hold only a whole number the bar can take.
// Anything else cannot be typed; a box left empty shows the bar's value again.
class BarValueValidator : public QValidator
{
    Q_OBJECT
public:
    explicit BarValueValidator(const QScrollBar *bar, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    const QScrollBar *m_bar;
};
