/*
 * Draws slide decks as PDF pages with Qt's painter and hands them to the external qpdf program for
 * page rotation and encryption. A deck is first drawn into a side file next to its target, then
 * renamed into place or, when a slide is turned, rewritten by qpdf. The word list of a slide is
 * built from the fields that the drawing reads and in the order it draws them, so a change to one
 * needs the same change in the other.
 */
#include "DeckFixture.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Points of a slide, 10 x 5.625 inches.
constexpr qreal Width = 720;
constexpr qreal Height = 405;

QFont font(const DeckFixture::Slide &slide, int pixels, bool bold = false)
{
    QFont f(slide.serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Works from the top down, with y as the next baseline. Lines are drawn as given, without
// wrapping, so the caller keeps them short enough for their column.
void drawSlide(QPainter &p, const DeckFixture::Slide &slide)
{
    if (slide.picture) {
        p.fillRect(QRectF(380, 150, 300, 200), QColor(120, 190, 240));
        QPainterPath hills;
        hills.moveTo(380, 350);
        hills.cubicTo(450, 250, 520, 330, 600, 280);
        hills.lineTo(680, 350);
        p.fillPath(hills, QColor(60, 150, 70));
        p.setBrush(QColor(250, 200, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(460, 200), 30, 30);
        // The text needs a pen to show at all, and a brush left set would fill the table's cells.
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
    }
    qreal y = 60;
    if (!slide.heading.isEmpty()) {
        p.setFont(font(slide, 34, true));
        p.drawText(QPointF(40, y), slide.heading);
        y = 120;
    }
    p.setFont(font(slide, 17));
    const qreal second = slide.right.isEmpty() ? 0 : 390;
    for (int i = 0; i < slide.left.size(); ++i)
        p.drawText(QPointF(40, y + i * 25), slide.left.at(i));
    for (int i = 0; i < slide.right.size(); ++i)
        p.drawText(QPointF(40 + second, y + i * 25), slide.right.at(i));
    // The longer column decides where the table starts: a heading and four lines give 120 + 100 +
    // 20 = 240.
    y += 25 * qMax(slide.left.size(), slide.right.size()) + 20;
    // Under two columns the table spans both.
    const qreal cellWidth = slide.right.isEmpty() ? 150 : 320;
    for (int row = 0; row < slide.table.size(); ++row) {
        for (int cell = 0; cell < slide.table.at(row).size(); ++cell) {
            const QRectF box(40 + cell * cellWidth, y + row * 30, cellWidth, 30);
            p.drawRect(box);
            p.drawText(box.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                slide.table.at(row).at(cell));
        }
    }
}

// A program that does not start, or is still running after 30 seconds, counts as a failure.
bool qpdf(const QStringList &arguments)
{
    QProcess run;
    run.start(QStringLiteral("qpdf"), arguments);
    // qpdf's exit status 3 means done, with warnings.
    return run.waitForFinished(30000) && run.exitStatus() == QProcess::NormalExit
        && (run.exitCode() == 0 || run.exitCode() == 3);
}

} // namespace

// The remainders of n by 3, 4 and 5 pick the features independently: 10 gives a picture, the serif
// font, a table and lines starting from the third. n must not be negative, as it also indexes the
// lines.
DeckFixture::Slide DeckFixture::typical(int n)
{
    Slide slide;
    slide.heading = QStringLiteral("Part %1 of the water cycle").arg(n);
    const QStringList lines {QStringLiteral("The sun warms the sea and water rises as vapour."),
        QStringLiteral("High up the vapour cools and turns into clouds."),
        QStringLiteral("Drops join until they fall as rain or snow."),
        QStringLiteral("Rivers carry the water back to the sea again.")};
    if (n % 3 == 0) {
        slide.left = {QStringLiteral("The sun warms the sea"),
            QStringLiteral("and water rises as vapour."), QStringLiteral("High up it cools.")};
        slide.right = {QStringLiteral("Drops join until they"),
            QStringLiteral("fall as rain or snow."), QStringLiteral("Rivers carry it back.")};
    } else {
        for (int i = 0; i < 4; ++i)
            slide.left.append(lines.at((n + i) % 4));
        slide.picture = n % 3 == 1;
    }
    slide.serif = n % 4 == 2;
    if (n % 5 == 0)
        slide.table = {{QStringLiteral("Step"), QStringLiteral("Where")},
            {QStringLiteral("Evaporation"), QStringLiteral("seas")}};
    return slide;
}

bool DeckFixture::write(const QString &path, const QList<Slide> &slides, const QString &title)
{
    bool turns = false;
    const QString drawn = path + QStringLiteral(".drawn.pdf");
    {
        // The inner block closes the writer, so the file is complete before it is renamed or read
        // by qpdf.
        QPdfWriter writer(drawn);
        writer.setTitle(title);
        // At 72 dots per inch one painter unit is one point, so drawSlide's coordinates and font
        // pixels are points.
        writer.setResolution(72);
        const QPageLayout wide(
            QPageSize(QSizeF(Width, Height), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
        const QPageLayout tall(
            QPageSize(QSizeF(Height, Width), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
        // The first page takes its layout when the painter begins; later ones need theirs set
        // before newPage. An empty list gives one blank wide page.
        writer.setPageLayout(slides.value(0).turned ? tall : wide);
        QPainter p;
        if (!p.begin(&writer))
            return false;
        for (int i = 0; i < slides.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(slides.at(i).turned ? tall : wide);
                writer.newPage();
            }
            p.save();
            if (slides.at(i).turned) {
                // Drawn a quarter turn back, so the deck's turn shows it upright.
                p.translate(0, Width);
                // Together with the shift, this sends (x, y) to (y, 720 - x): the slide's top left
                // corner lands at the bottom left of the tall page.
                p.rotate(-90);
                turns = true;
            }
            drawSlide(p, slides.at(i));
            p.restore();
        }
        p.end();
    }
    // QFile::rename does not replace an existing file.
    QFile::remove(path);
    if (!turns)
        return QFile::rename(drawn, path);
    // qpdf counts pages from 1: turned slides at indexes 0 and 2 give "--rotate=+90:1,3".
    QStringList turned;
    for (int i = 0; i < slides.size(); ++i) {
        if (slides.at(i).turned)
            turned.append(QString::number(i + 1));
    }
    const bool done = qpdf({drawn, QStringLiteral("--rotate=+90:") + turned.join(u','), path});
    QFile::remove(drawn);
    return done;
}

QStringList DeckFixture::words(const Slide &slide)
{
    QStringList lines {slide.heading};
    lines += slide.left;
    lines += slide.right;
    for (const QStringList &row : slide.table)
        lines += row;
    return lines.join(u' ').split(u' ', Qt::SkipEmptyParts);
}

bool DeckFixture::hasQpdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
}

// qpdf expects the user password, the owner password and the key length in this order, and "--"
// closes the encryption options.
bool DeckFixture::encrypt(const QString &from, const QString &to, const QString &password)
{
    return qpdf({QStringLiteral("--encrypt"), password, password + QStringLiteral("-owner"),
        QStringLiteral("256"), QStringLiteral("--"), from, to});
}
