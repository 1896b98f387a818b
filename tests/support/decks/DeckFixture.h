#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Makes PDF decks for tests and benchmarks with Qt's PDF writer, slide by
// slide, and knows the words each slide shows in reading order: the heading,
// the first column's lines, the second column's, then a table row by row.
// Slides are 10 by 5.625 inches (960 x 540 CSS pixels).
class DeckFixture
{
public:
    struct Slide
    {
        QString heading;
        QStringList left;
        // A second column beside the first.
        QStringList right;
        // Rows of cells below the text, as wide as its columns.
        QList<QStringList> table;
        // A drawn picture: a sun over hills.
        bool picture = false;
        // Set in DejaVu Serif rather than the text layer's DejaVu Sans.
        bool serif = false;
        // Written on a portrait page turned by the deck (/Rotate 90), so that
        // it shows upright; needs qpdf.
        bool turned = false;
    };

    // A slide of the kind presentations have, its words varied by n.
    static Slide typical(int n);

    // False when the file could not be written (or qpdf was needed and failed).
    static bool write(const QString &path, const QList<Slide> &slides, const QString &title = {});
    static QStringList words(const Slide &slide);

    // qpdf, when installed: encrypts a deck with a password to open it.
    static bool hasQpdf();
    static bool encrypt(const QString &from, const QString &to, const QString &password);
};
