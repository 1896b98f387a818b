#include "PageTextMap.h"

#include <algorithm>

namespace {

bool isSignificant(QChar c)
{
    // Soft hyphens and joiners are drawn by some and read by others.
    return !c.isSpace() && c.category() != QChar::Other_Format;
}

std::vector<qint32> significant(const QString &text)
{
    std::vector<qint32> out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSignificant(text.at(i)))
            out.push_back(qint32(i));
    }
    return out;
}

// How far ahead to look for the place where the texts meet again, and how many
// characters in a row count as meeting: short looks first, as most partings
// are a word or two; a long one needs a longer run to be sure.
struct Search
{
    qsizetype reach;
    qsizetype run;
};
constexpr Search Searches[] = {{16, 3}, {128, 5}, {1024, 8}};

} // namespace

PageTextMap::PageTextMap(const QString &readingText, const QStringList &nodeTexts)
    : m_place(size_t(readingText.size()), -1)
{
    QString page;
    for (const QString &node : nodeTexts) {
        m_nodeStarts.push_back(page.size());
        page += node;
    }
    align(readingText, page);
}

void PageTextMap::align(const QString &reading, const QString &page)
{
    const std::vector<qint32> a = significant(reading);
    const std::vector<qint32> b = significant(page);
    const qsizetype na = qsizetype(a.size());
    const qsizetype nb = qsizetype(b.size());
    const auto same = [&](qsizetype i, qsizetype j) {
        return reading.at(a[size_t(i)]).toCaseFolded() == page.at(b[size_t(j)]).toCaseFolded();
    };
    // A run of matches from i, j; shorter only where both texts end with it.
    const auto meets = [&](qsizetype i, qsizetype j, qsizetype run) {
        const qsizetype n = std::min({run, na - i, nb - j});
        if (n <= 0 || (n < run && (na - i != n || nb - j != n)))
            return false;
        for (qsizetype k = 0; k < n; ++k) {
            if (!same(i + k, j + k))
                return false;
        }
        return true;
    };

    qsizetype i = 0;
    qsizetype j = 0;
    while (i < na && j < nb) {
        if (same(i, j)) {
            m_place[size_t(a[size_t(i)])] = b[size_t(j)];
            ++i;
            ++j;
            continue;
        }
        bool found = false;
        for (const Search &search : Searches) {
            for (qsizetype total = 1; total <= 2 * search.reach && !found; ++total) {
                for (qsizetype di = std::max<qsizetype>(0, total - search.reach);
                     di <= std::min(total, search.reach); ++di) {
                    if (meets(i + di, j + total - di, search.run)) {
                        i += di;
                        j += total - di;
                        found = true;
                        break;
                    }
                }
            }
            if (found)
                break;
        }
        // Nothing alike for a long way: these are not the same text.
        if (!found)
            return;
    }
}

PageTextMap::Place PageTextMap::placeOf(qsizetype pageIndex) const
{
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
    ++to.offset;
    return {placeOf(first), to};
}
