#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Ties the text a page gives for reading to the page's own text nodes, so that
// a word of the one can be shown in the other. Both hold the same words in the
// same order, but not always alike: white space differs, a list box's choices
// are read but drawn nowhere, a text field's content is drawn but not read,
// capitals may come from the style sheet. So the characters other than white
// space are matched in order, ignoring case (TextAlignment).
class PageTextMap
{
public:
    // A place in the page: a text node (by its index in the list given) and a
    // QChar offset in it.
    struct Place
    {
        int node = -1;
        int offset = 0;
        bool operator==(const Place &o) const { return node == o.node && offset == o.offset; }
    };
    // From the first character shown to just after the last.
    struct Range
    {
        Place from;
        Place to;
        bool isValid() const { return from.node >= 0; }
    };

    PageTextMap() = default;
    PageTextMap(const QString &readingText, const QStringList &nodeTexts);

    // Where the page shows the reading text's characters [start, start + length);
    // invalid when it shows none of them.
    Range range(qsizetype start, qsizetype length) const;

private:
    Place placeOf(qsizetype pageIndex) const;

    // For each QChar of the reading text, its index in the page's nodes laid
    // end to end; -1 where the page does not show it.
    std::vector<qint32> m_place;
    std::vector<qint32> m_nodeStarts;
};
