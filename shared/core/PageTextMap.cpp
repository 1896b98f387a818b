/*
 * Lays the page's text nodes end to end as one run of indexes, so a stretch of reading text is
 * looked up there and then turned back into a node and an offset.
 */
#include "PageTextMap.h"

#include "TextAlignment.h"

#include <algorithm>

PageTextMap::PageTextMap(const QString &readingText, const QStringList &nodeTexts)
{
    qint32 start = 0;
    m_nodeStarts.reserve(size_t(nodeTexts.size()));
    for (const QString &node : nodeTexts) {
        m_nodeStarts.push_back(start);
        start += qint32(node.size());
    }
    m_place = TextAlignment::pair(readingText, nodeTexts);
}

PageTextMap::Place PageTextMap::placeOf(qsizetype pageIndex) const
{
    // Finds the last node that starts at or before the index. With starts 0, 2, 2, index 2 gives
    // node 2, so the empty node 1 is passed over.
    const auto next = std::upper_bound(m_nodeStarts.begin(), m_nodeStarts.end(), pageIndex);
    const auto node = std::prev(next);
    return {int(node - m_nodeStarts.begin()), int(pageIndex - *node)};
}

PageTextMap::Range PageTextMap::range(qsizetype start, qsizetype length) const
{
    const qsizetype end = std::min<qsizetype>(start + length, qsizetype(m_place.size()));
    qint32 first = -1;
    qint32 last = -1;
    for (qsizetype i = std::max<qsizetype>(0, start); i < end; ++i) {
        const qint32 p = m_place[size_t(i)];
        if (p < 0)
            continue;
        if (first < 0)
            first = p;
        last = p;
    }
    if (first < 0)
        return {};
    Place to = placeOf(last);
    // Stepped on after the lookup, so the end stays in the last character's node and does not
    // become the start of the next.
    ++to.offset;
    return {placeOf(first), to};
}
