// How long tying a page's reading text to its text nodes takes as the page
// grows: pages of 30 KB and 300 KB with one place every 3 KB where the two
// texts part (list box choices read but not drawn, a text field drawn but not
// read, both of them, a word spelt otherwise), laid out over many nodes as a
// browser gives them. Goals: 300 KB within 50 ms, and 300 KB / 30 KB at most
// 12 times. Each run also counts the words the page shows that are found where
// the page has them.
#include "PageTextMap.h"

#include <QStringList>

#include <benchmark/benchmark.h>
#include <random>

namespace {

// A made-up text of common short words and rarer long ones, as prose has.
class Prose
{
public:
    // With `repeated`, only the common words: no word comes once.
    explicit Prose(bool repeated)
        : m_repeated(repeated)
    { }
    QString word()
    {
        static const char *const common[] = {"the", "and", "of", "water", "a", "to", "in", "is",
            "it", "sea", "rain", "as", "on", "air", "by"};
        static const char *const syllables[] = {"ba", "re", "ti", "on", "ka", "lu", "mer", "sto",
            "vi", "den", "pra", "sol", "qui", "ne", "tor", "ga", "fe", "lin", "dro", "mus", "cha",
            "pe", "ri", "zon", "wa", "ly", "ster", "ho", "ex", "ul"};
        if (m_repeated || m_random() % 2)
            return QLatin1String(common[m_random() % std::size(common)]);
        QString out;
        for (unsigned n = 1 + m_random() % 3; n > 0; --n)
            out += QLatin1String(syllables[m_random() % std::size(syllables)]);
        return out;
    }
    QString words(int count)
    {
        QStringList out;
        for (int k = 0; k < count; ++k)
            out << word();
        return out.join(QLatin1Char(' '));
    }
    unsigned next(unsigned below) { return m_random() % below; }

private:
    bool m_repeated;
    std::mt19937 m_random;
};

struct Page
{
    QString reading;
    QStringList nodes;
    // Words both show: where the reading has them, where the page does.
    struct Word
    {
        qsizetype start;
        qsizetype length;
        PageTextMap::Place place;
    };
    std::vector<Word> shown;
};

Page makePage(qsizetype size, bool repeated)
{
    Prose prose(repeated);
    Page page;
    qsizetype nextParting = 1500;
    int parting = 0;
    while (page.reading.size() < size) {
        page.nodes << QStringLiteral("\n      ");
        // A paragraph whose inline elements cut it into nodes.
        for (int sentence = 0; sentence < 4; ++sentence) {
            const int words = 6 + int(prose.next(14));
            for (int k = 0; k < words; ++k) {
                if (k == 0 || prose.next(5) == 0)
                    page.nodes << QString();
                const QString word = prose.word() + (k + 1 == words ? "." : "");
                page.shown.push_back({page.reading.size(), word.size(),
                    {int(page.nodes.size() - 1), int(page.nodes.last().size())}});
                page.reading += word + QLatin1Char(' ');
                // The page lays its lines out otherwise.
                page.nodes.last() += word + (prose.next(9) == 0 ? "\n        " : " ");
            }
        }
        page.reading += QLatin1Char('\n');
        if (page.reading.size() < nextParting)
            continue;
        nextParting += 3000;
        const int kind = parting++ % 4;
        if (kind == 0 || kind == 3) {
            for (int k = 0, n = 2 + int(prose.next(80)); k < n; ++k)
                page.reading += prose.words(1 + int(prose.next(2))) + QLatin1Char('\n');
        }
        if (kind == 1 || kind == 3)
            page.nodes << prose.words(2 + int(prose.next(120)));
        if (kind == 2) {
            page.reading += QStringLiteral("colour ");
            page.nodes << QStringLiteral("color ");
        }
    }
    return page;
}

void MapPage(benchmark::State &state)
{
    const Page page = makePage(state.range(0) * 1000, state.range(1));
    for (auto _ : state) {
        const PageTextMap map(page.reading, page.nodes);
        benchmark::DoNotOptimize(&map);
    }
    const PageTextMap map(page.reading, page.nodes);
    qsizetype found = 0;
    for (const Page::Word &word : page.shown)
        found += map.range(word.start, word.length).from == word.place;
    state.counters["found_percent"] = 100.0 * double(found) / double(page.shown.size());
}

} // namespace

// KB, and whether every word comes more than once (so that only runs of words
// are found once: what such a page costs, against no goal).
BENCHMARK(MapPage)->ArgsProduct({{30, 300}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
