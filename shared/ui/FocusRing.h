#pragma once

#include <QPointer>
#include <QWidget>

// A ring drawn around a control while it, or a part of it, has the keyboard
// focus: for controls whose own look shows none (scroll bars, sliders, a page
// view, an empty list, a label that acts as a link). It takes no clicks and
// no focus, and goes with its control.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    // The ring of target, made once; target must have a parent.
    static FocusRing *around(QWidget *target);

    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    explicit FocusRing(QWidget *target);
    void follow();

    QPointer<QWidget> m_target;
};
