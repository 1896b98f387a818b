#pragma once

#include <QLabel>

// A caption that appears at once beside a control too small to carry its own
// text, while the pointer is over the control or the control has the focus.
class HoverCaption : public QLabel
{
    Q_OBJECT
public:
    // Shown just below target, inside target's parent, which it shares.
    HoverCaption(const QString &text, QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QWidget *m_target;
};
