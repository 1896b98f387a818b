// The least a program can do to show Orvanta's start window: a plain Qt
// window of the same size with the same background picture.
#include "Artwork.h"
#include "FirstPaintMark.h"
#include "StartupTrace.h"
#include "Twips.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class PictureWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.size() != size())
            m_picture = Artwork::backdrop(size());
        QPainter(this).drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

} // namespace

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    PictureWindow window;
    window.setWindowTitle(QStringLiteral("Orvanta"));
    window.resize(Twips::toPixels(QSize(11235, 6630)));
    FirstPaintMark::watch(&window, "window shown");
    window.show();
    return app.exec();
}
