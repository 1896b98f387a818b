#include "DesignedForm.h"

#include "ButtonBar.h"
#include "Module1.h"
#include "PictureButton.h"
#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// Selects the box's text each time it gets the focus; after the click that
// gave the focus, which would otherwise place the caret and drop the selection.
class SelectOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *box = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, box, [box] { Module1::SelectAllText(box); });
        }
        return false;
    }
};

// Activates a window once it is on screen: a desktop without a window manager
// drops a request made earlier. Looked for on a short timer rather than on the
// window's expose event, as a page view inside makes Qt create the native
// window afresh when it is first shown. Goes away after one use.
class ActivateWhenExposed : public QTimer
{
public:
    explicit ActivateWhenExposed(QWidget *form)
        : QTimer(form)
    {
        connect(this, &QTimer::timeout, this, [this, form] {
            const QWindow *window = form->windowHandle();
            if (form->isVisible() && !(window && window->isExposed()) && ++m_ticks < 100)
                return;
            if (form->isVisible() && !form->isActiveWindow())
                form->activateWindow();
            deleteLater();
        });
        start(20);
    }

private:
    int m_ticks = 0;
};

} // namespace

DesignedForm::DesignedForm(
    const QString &name, const QString &title, int widthTwips, int heightTwips, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(Twips::toPixels(QSize(widthTwips, heightTwips)));
    setCursor(Qt::ArrowCursor);
}

void DesignedForm::setBackgroundPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void DesignedForm::centreOnScreen()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void DesignedForm::place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
}

QLineEdit *DesignedForm::makeCaption(const QString &text, int left, int top, int width, int height)
{
    auto *caption = new QLineEdit(text, this);
    caption->setReadOnly(true);
    caption->setFocusPolicy(Qt::NoFocus);
    caption->setCursorPosition(0);
    caption->setProperty("caption", true);
    caption->setAccessibleName(text);
    caption->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(18, 30, 56, 200); color: white; font-weight: bold;"
        " font-size: 7.5pt; border: 1px solid rgba(150, 175, 220, 150); border-radius: 3px;"
        " padding: 0 1px; }"));
    place(caption, left, top, width, height);
    return caption;
}

QLineEdit *DesignedForm::makeTextBox(
    const QString &caption, int maxLength, int left, int top, int width, int height, Focus focus)
{
    auto *box = new QLineEdit(this);
    box->setMaxLength(maxLength);
    box->setAccessibleName(caption);
    if (focus == Focus::SelectsAll)
        box->installEventFilter(new SelectOnFocus(box));
    place(box, left, top, width, height);
    return box;
}

PictureButton *DesignedForm::makeButton(Artwork::Glyph glyph, const QString &toolTip,
    const QString &caption, int left, int top, int width, int height)
{
    auto *button = new PictureButton(this, glyph, toolTip, caption);
    place(button, left, top, width, height);
    return button;
}

PictureButton *DesignedForm::makeStepButton(StepButton button)
{
    switch (button) {
    case StepButton::Exit:
        return makeButton(
            Artwork::Glyph::Exit, QStringLiteral("Exit"), tr("Exit"), 300, 6180, 1305, 330);
    case StepButton::Previous:
        return makeButton(Artwork::Glyph::Back, QStringLiteral("Previous"), tr("Previous"), 8160,
            6180, 1305, 330);
    case StepButton::Next:
        return makeButton(
            Artwork::Glyph::Next, QStringLiteral("Next"), tr("Next"), 9660, 6180, 1305, 330);
    case StepButton::Finish:
        return makeButton(
            Artwork::Glyph::Finish, QStringLiteral("Finish"), tr("Finish"), 9660, 6180, 1305, 330);
    }
    return nullptr;
}

ButtonBar *DesignedForm::makeBar(int left, int top, int width, int height)
{
    auto *bar = new ButtonBar(this);
    place(bar, left, top, width, height);
    bar->lower();
    return bar;
}

void DesignedForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The step shown takes the keyboard, as the one it replaces is hidden.
    new ActivateWhenExposed(this);
}

void DesignedForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_picture.isNull())
        p.fillRect(rect(), QColor(24, 48, 92));
    else
        p.drawImage(rect(), m_picture);
}
