#include "TextAlignment.h"

#include <algorithm>
#include <limits>

namespace {

// How far ahead to look for the place where the texts meet again, and how many
// letters in a row count as meeting: short looks first, as most partings are
// a word or two; a long one needs a longer run to be sure.
struct Search
{
    qint32 reach;
    qint32 run;
};
constexpr Search Searches[] = {{16, 3}, {128, 5}, {1024, 8}};
constexpr qint32 LongestReach = 1024;
// Buckets of the look-ahead's index: a power of two, twice the runs it holds.
constexpr qint32 Buckets = 2048;
// Words are tied alone first; where none comes once, runs of words that do.
constexpr qint32 RunsOfWords[] = {1, 2, 4, 8};
// Stretches this short are left to the search ahead, which looks over them at
// once; longer ones are split again at what comes once in them, so many deep.
constexpr qint32 ShortStretch = 64;
constexpr int Splits = 6;

constexpr quint64 HashStart = 14695981039346656037ull;

quint64 hashStep(quint64 h, char16_t letter)
{
    return (h ^ letter) * 1099511628211ull;
}

quint64 hashEnd(quint64 h)
{
    // Mixed, so that the low bits that pick a bucket vary too.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

quint64 hashOf(const char16_t *letters, qint32 length)
{
    quint64 h = HashStart;
    for (qint32 k = 0; k < length; ++k)
        h = hashStep(h, letters[k]);
    return hashEnd(h);
}

enum class Kind { Space, Ignored, Letter };

Kind kindOfOther(char16_t c)
{
    if (QChar::isSpace(c))
        return Kind::Space;
    // Soft hyphens and joiners are drawn by some and read by others: they
    // neither count nor part a word.
    return QChar::category(c) == QChar::Other_Format ? Kind::Ignored : Kind::Letter;
}

inline Kind kindOf(char16_t c)
{
    // Most pages are mostly ASCII: its letters need no look-up in Unicode's tables.
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r') ? Kind::Space : Kind::Letter;
    return kindOfOther(c);
}

} // namespace

TextAlignment::Letters::Letters(const QStringList &parts, bool places)
{
    qsizetype size = 0;
    for (const QString &part : parts)
        size += part.size();
    folded.reserve(size_t(size));
    // Words are rarely shorter than three letters and a space apart.
    wordStarts.reserve(size_t(size / 4));
    hashes.reserve(size_t(size / 4));
    if (places)
        wordAt.reserve(size_t(size / 4));
    // The text is read once: each word's hash grows with its letters.
    quint64 hash = HashStart;
    qint32 offset = 0;
    qint32 nextAt = -1;
    bool inWord = false;
    for (const QString &part : parts) {
        const QChar *chars = part.constData();
        for (qint32 i = 0; i < qint32(part.size()); ++i) {
            const char16_t c = chars[i].unicode();
            const Kind kind = kindOf(c);
            if (kind != Kind::Letter) {
                inWord = inWord && kind == Kind::Ignored;
                continue;
            }
            const qint32 letter = qint32(folded.size());
            if (!inWord) {
                if (!wordStarts.empty())
                    hashes.push_back(quint32(hashEnd(hash)));
                wordStarts.push_back(letter);
                if (places)
                    wordAt.push_back(offset + i);
                hash = HashStart;
            } else if (places && offset + i != nextAt) {
                afterIgnored.push_back({letter, offset + i});
            }
            inWord = true;
            nextAt = offset + i + 1;
            const char16_t f = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c)
                                        : QChar(c).toCaseFolded().unicode();
            folded.push_back(f);
            hash = hashStep(hash, f);
        }
        offset += qint32(part.size());
    }
    if (!wordStarts.empty())
        hashes.push_back(quint32(hashEnd(hash)));
    // Each word ends where the next starts: the last one where the letters do.
    wordStarts.push_back(qint32(folded.size()));
}

TextAlignment::TextAlignment(const QString &a, const QStringList &b)
    : m_a({a}, false)
    , m_b(b, true)
    , m_heads(Buckets, -1)
    , m_next(LongestReach + 1)
    , m_bucket(LongestReach + 1)
{
    m_pairs.reserve(size_t(a.size()));
}

std::vector<qint32> TextAlignment::pair(const QString &a, const QStringList &b)
{
    TextAlignment t(a, b);
    t.alignBetween({0, 0}, {qint32(t.m_a.folded.size()), qint32(t.m_b.folded.size())},
        {0, qint32(t.m_a.hashes.size()), 0, qint32(t.m_b.hashes.size())}, 0);
    t.m_pairs.resize(t.m_a.folded.size(), -1);
    t.toCharacters(a);
    return std::move(t.m_pairs);
}

// From a's letters to its characters, in place and from the end: the pair of
// a letter is read before the place of its character, at or after it, is
// written. Pairs go up in b as they do in a: b's words are passed going down.
void TextAlignment::toCharacters(const QString &a)
{
    m_pairs.resize(size_t(a.size()));
    qint32 *pairs = m_pairs.data();
    const QChar *chars = a.constData();
    const qint32 *starts = m_b.wordStarts.data();
    const qint32 *wordAt = m_b.wordAt.data();
    qint32 word = qint32(m_b.wordAt.size()) - 1;
    const Letters::Letter *after = m_b.afterIgnored.data();
    const qint32 afterCount = qint32(m_b.afterIgnored.size());
    qint32 lastAfter = afterCount - 1;
    qint32 letter = qint32(m_a.folded.size());
    for (qint32 i = qint32(a.size()); i-- > 0;) {
        const qint32 paired = kindOf(chars[i].unicode()) == Kind::Letter ? pairs[--letter] : -1;
        if (paired < 0) {
            pairs[i] = -1;
            continue;
        }
        // The word of the letter, and the last letter at or before it that
        // does not follow the one before.
        while (starts[word] > paired)
            --word;
        while (starts[word + 1] <= paired)
            ++word;
        while (lastAfter >= 0 && after[lastAfter].letter > paired)
            --lastAfter;
        while (lastAfter + 1 < afterCount && after[lastAfter + 1].letter <= paired)
            ++lastAfter;
        pairs[i] = lastAfter >= 0 && after[lastAfter].letter > starts[word]
            ? after[lastAfter].at + (paired - after[lastAfter].letter)
            : wordAt[word] + (paired - starts[word]);
    }
}

// Ties what comes once in both stretches, then aligns the stretches between
// the ties the same way, in turn, while they are long.
void TextAlignment::alignBetween(Step from, Step to, const Words &words, int depth)
{
    const size_t first = m_anchors.size();
    if (depth < Splits && std::max(to.a - from.a, to.b - from.b) > ShortStretch) {
        if (alike(from, to, words)) {
            // Split again, it would be tied letter by letter all the same.
            for (; from.a < to.a; ++from.a, ++from.b)
                tie(from);
            return;
        }
        for (const qint32 run : RunsOfWords) {
            anchorsBetween(words, run);
            if (m_anchors.size() > first)
                break;
        }
    }
    const size_t last = m_anchors.size();
    if (last == first) {
        matchBetween(from, to);
        return;
    }
    // The stretches between are aligned behind these anchors, which they
    // leave as they found them.
    Step done = from;
    Step doneWord {words.firstA, words.firstB};
    for (size_t k = first; k < last; ++k) {
        const Anchor anchor = m_anchors[k];
        const Step start = lettersAt(anchor.word);
        const Step endWord {anchor.word.a + anchor.words, anchor.word.b + anchor.words};
        const Step end = lettersAt(endWord);
        if (start.a < done.a || start.b < done.b) {
            // Runs of words may overlap: one in line with the last lengthens it.
            if (start.b - start.a != done.b - done.a || end.a <= done.a)
                continue;
        } else {
            alignBetween(
                done, start, {doneWord.a, anchor.word.a, doneWord.b, anchor.word.b}, depth + 1);
            done = start;
        }
        for (; done.a < end.a; ++done.a, ++done.b)
            tie(done);
        doneWord = endWord;
    }
    m_anchors.resize(first);
    alignBetween(done, to, {doneWord.a, words.endA, doneWord.b, words.endB}, depth + 1);
}

TextAlignment::Step TextAlignment::lettersAt(Step word) const
{
    return {m_a.wordStarts[size_t(word.a)], m_b.wordStarts[size_t(word.b)]};
}

// The same letters, and the words starting at the same of them, from `from`
// up to `to`, where a word starts in both.
bool TextAlignment::alike(Step from, Step to, const Words &words) const
{
    const qint32 count = words.endA - words.firstA;
    if (to.a - from.a != to.b - from.b || words.endB - words.firstB != count
        || m_a.wordStarts[size_t(words.endA)] != to.a || m_b.wordStarts[size_t(words.endB)] != to.b
        || !same(from, to.a - from.a))
        return false;
    const qint32 *startsA = m_a.wordStarts.data() + words.firstA;
    const qint32 *startsB = m_b.wordStarts.data() + words.firstB;
    for (qint32 k = 0; k < count; ++k) {
        if (startsA[k] - from.a != startsB[k] - from.b)
            return false;
    }
    return true;
}

void TextAlignment::anchorsBetween(const Words &stretch, qint32 words)
{
    // The runs of `words` words wholly in each stretch, by their first word.
    const qint32 firstA = stretch.firstA;
    const qint32 endA = stretch.endA - words + 1;
    const qint32 firstB = stretch.firstB;
    const qint32 endB = stretch.endB - words + 1;
    if (endA <= firstA || endB <= firstB)
        return;
    const auto hashOfRun = [words](const Letters &text, qint32 first) {
        quint32 h = 0;
        for (qint32 k = 0; k < words; ++k)
            h = (h ^ text.hashes[size_t(first + k)]) * 0x9e3779b1u;
        return h ^ (h >> 15);
    };
    const auto lettersOfRun = [words](const Letters &text, qint32 first) {
        return text.wordStarts[size_t(first + words)] - text.wordStarts[size_t(first)];
    };

    // How often each run of a comes in a and in b, and where it came last in
    // b. The table may be larger than a cache on long pages: its slots are
    // fetched a few runs ahead.
    constexpr qint32 Ahead = 16;
    m_counts.reset(endA - firstA);
    for (qint32 k = firstA; k < endA; ++k) {
        if (k + Ahead < endA)
            m_counts.fetch(hashOfRun(m_a, k + Ahead));
        m_counts.addA(hashOfRun(m_a, k));
    }
    for (qint32 k = firstB; k < endB; ++k) {
        if (k + Ahead < endB)
            m_counts.fetch(hashOfRun(m_b, k + Ahead));
        m_counts.addB(hashOfRun(m_b, k), k);
    }

    // The runs once in each, in a's order, after the anchors there are.
    const size_t first = m_anchors.size();
    m_anchors.reserve(first + size_t(endA - firstA));
    for (qint32 k = firstA; k < endA; ++k) {
        if (k + Ahead < endA)
            m_counts.fetch(hashOfRun(m_a, k + Ahead));
        const RunCounts::Count count = m_counts.find(hashOfRun(m_a, k));
        if (count.inA != 1 || count.inB != 1)
            continue;
        const Step word {k, qint32(count.lastB)};
        const qint32 length = lettersOfRun(m_a, word.a);
        if (length == lettersOfRun(m_b, word.b) && same(lettersAt(word), length))
            m_anchors.push_back({word, words});
    }
    const Anchor *once = m_anchors.data() + first;
    const qint32 count = qint32(m_anchors.size() - first);

    // The longest chain of them in b's order too: a word read in one place
    // and shown in another falls out.
    m_ends.clear(); // for each chain length, the chain's end with the lowest b
    m_before.assign(size_t(count), -1);
    for (qint32 k = 0; k < count; ++k) {
        const qint32 b = once[k].word.b;
        // Most come in b's order: they lengthen the longest chain.
        const auto place = m_ends.empty() || once[m_ends.back()].word.b < b
            ? m_ends.end()
            : std::lower_bound(m_ends.begin(), m_ends.end(), b,
                [&](qint32 end, qint32 b) { return once[end].word.b < b; });
        if (place != m_ends.begin())
            m_before[size_t(k)] = *std::prev(place);
        if (place == m_ends.end())
            m_ends.push_back(k);
        else
            *place = k;
    }
    // Only the chain is kept, in its order: each moves down, if at all.
    const qint32 length = qint32(m_ends.size());
    for (qint32 k = m_ends.empty() ? -1 : m_ends.back(), n = length; k >= 0;
         k = m_before[size_t(k)])
        m_ends[size_t(--n)] = k;
    for (qint32 n = 0; n < length; ++n)
        m_anchors[first + size_t(n)] = m_anchors[first + size_t(m_ends[size_t(n)])];
    m_anchors.resize(first + size_t(length));
}

void TextAlignment::matchBetween(Step from, Step to)
{
    Step at = from;
    while (at.a < to.a && at.b < to.b) {
        if (m_a.folded[size_t(at.a)] == m_b.folded[size_t(at.b)]) {
            tie(at);
            ++at.a;
            ++at.b;
        } else if (!search(at, to, &at)) {
            // Nothing alike for a long way: here these are not the same text.
            return;
        }
    }
}

bool TextAlignment::search(Step at, Step end, Step *found)
{
    const qint32 leftA = end.a - at.a;
    const qint32 leftB = end.b - at.b;
    for (const Search &search : Searches) {
        // The nearest meeting: the fewest letters passed over in both, then in a.
        qint32 best = std::numeric_limits<qint32>::max();
        qint32 bestA = 0;
        const auto consider = [&](qint32 da, qint32 db) {
            if (da + db < best || (da + db == best && da < bestA)) {
                best = da + db;
                bestA = da;
            }
        };

        // Runs of b within reach, indexed by their letters.
        const qint32 lastA = std::min(search.reach, leftA - search.run);
        const qint32 lastB = std::min(search.reach, leftB - search.run);
        if (lastA >= 0 && lastB >= 0) {
            for (qint32 db = lastB; db >= 0; --db) {
                const qint32 bucket
                    = qint32(hashOf(m_b.folded.data() + at.b + db, search.run) & (Buckets - 1));
                m_bucket[size_t(db)] = bucket;
                m_next[size_t(db)] = m_heads[size_t(bucket)];
                m_heads[size_t(bucket)] = db;
            }
            // For each start in a, the nearest alike run in b; the chains go up.
            for (qint32 da = 0; da <= lastA && da < best; ++da) {
                const qint32 bucket
                    = qint32(hashOf(m_a.folded.data() + at.a + da, search.run) & (Buckets - 1));
                for (qint32 db = m_heads[size_t(bucket)]; db >= 0 && da + db < best;
                     db = m_next[size_t(db)]) {
                    if ((da > 0 || db > 0) && same({at.a + da, at.b + db}, search.run)) {
                        consider(da, db);
                        break;
                    }
                }
            }
            for (qint32 db = 0; db <= lastB; ++db)
                m_heads[size_t(m_bucket[size_t(db)])] = -1;
        }
        // A shorter run counts where both texts end with it.
        for (qint32 n = 1; n < search.run; ++n) {
            const qint32 da = leftA - n;
            const qint32 db = leftB - n;
            if (da >= 0 && db >= 0 && da <= search.reach && db <= search.reach && (da > 0 || db > 0)
                && same({at.a + da, at.b + db}, n))
                consider(da, db);
        }
        if (best != std::numeric_limits<qint32>::max()) {
            *found = {at.a + bestA, at.b + best - bestA};
            return true;
        }
    }
    return false;
}

bool TextAlignment::same(Step from, qint32 length) const
{
    return std::equal(m_a.folded.begin() + from.a, m_a.folded.begin() + from.a + length,
        m_b.folded.begin() + from.b);
}

void TextAlignment::tie(Step letters)
{
    // Ties go up in a: the pairs are written in order, once each, and the
    // letters passed over have none.
    Q_ASSERT(size_t(letters.a) >= m_pairs.size());
    if (m_pairs.size() < size_t(letters.a))
        m_pairs.resize(size_t(letters.a), -1);
    m_pairs.push_back(letters.b);
}
