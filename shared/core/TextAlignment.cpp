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
    // Most pages are mostly ASCII: its letters need no look-up in Unicode's
    // tables.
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

qint32 TextAlignment::Letters::firstWordFrom(qint32 letter) const
{
    return qint32(std::lower_bound(wordStarts.begin(), std::prev(wordStarts.end()), letter)
        - wordStarts.begin());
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
    t.alignBetween({0, 0}, {qint32(t.m_a.folded.size()), qint32(t.m_b.folded.size())}, 0);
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
void TextAlignment::alignBetween(Step from, Step to, int depth)
{
    std::vector<Anchor> anchors;
    if (depth < Splits && std::max(to.a - from.a, to.b - from.b) > ShortStretch) {
        for (const qint32 words : RunsOfWords) {
            anchors = anchorsBetween(from, to, words);
            if (!anchors.empty())
                break;
        }
    }
    if (anchors.empty()) {
        matchBetween(from, to);
        return;
    }
    Step done = from;
    for (const Anchor &anchor : anchors) {
        Step end {anchor.from.a + anchor.length, anchor.from.b + anchor.length};
        if (anchor.from.a < done.a || anchor.from.b < done.b) {
            // Runs of words may overlap: one in line with the last lengthens it.
            if (anchor.from.b - anchor.from.a != done.b - done.a || end.a <= done.a)
                continue;
        } else {
            alignBetween(done, anchor.from, depth + 1);
            done = anchor.from;
        }
        for (; done.a < end.a; ++done.a, ++done.b)
            tie(done);
    }
    alignBetween(done, to, depth + 1);
}

std::vector<TextAlignment::Anchor> TextAlignment::anchorsBetween(Step from, Step to, qint32 words)
{
    // The runs of `words` words wholly in each stretch, by their first word.
    const qint32 firstA = m_a.firstWordFrom(from.a);
    const qint32 endA = m_a.firstWordFrom(to.a) - words + 1;
    const qint32 firstB = m_b.firstWordFrom(from.b);
    const qint32 endB = m_b.firstWordFrom(to.b) - words + 1;
    if (endA <= firstA || endB <= firstB)
        return {};
    const auto hashOfRun = [words](const Letters &text, qint32 first) {
        quint32 h = 0;
        for (qint32 k = 0; k < words; ++k)
            h = (h ^ text.hashes[size_t(first + k)]) * 0x9e3779b1u;
        return h ^ (h >> 15);
    };
    const auto lettersOfRun = [words](const Letters &text, qint32 first) {
        return text.wordStarts[size_t(first + words)] - text.wordStarts[size_t(first)];
    };

    // How often each run of a comes in a and in b (up to twice), and where it
    // came last in b: a table open at the next free slot, left empty again.
    const size_t size = size_t(endA - firstA) * 4 / 3 + 16;
    if (m_counts.size() < size)
        m_counts.resize(size);
    const auto firstSlot = [size](quint32 hash) { return size_t((quint64(hash) * size) >> 32); };
    const auto slotOf = [&](quint32 hash, bool add) -> qint32 {
        for (size_t k = firstSlot(hash);; k = k + 1 == size ? 0 : k + 1) {
            Count &count = m_counts[k];
            if (count.inA == 0 && !add)
                return -1;
            if (count.inA == 0)
                count.hash = hash;
            if (count.hash == hash)
                return qint32(k);
        }
    };
    // The table is larger than a cache on long pages: its slots are fetched a
    // few runs ahead.
    const auto hashesOfRuns = [&](const Letters &text, qint32 first, qint32 end) {
        std::vector<quint32> hashes;
        hashes.reserve(size_t(end - first));
        for (qint32 k = first; k < end; ++k)
            hashes.push_back(hashOfRun(text, k));
        return hashes;
    };
    constexpr size_t Ahead = 16;
    const auto fetch = [&](size_t slot) { __builtin_prefetch(m_counts.data() + slot); };
    const std::vector<quint32> hashesA = hashesOfRuns(m_a, firstA, endA);
    std::vector<qint32> slotsA;
    slotsA.reserve(hashesA.size());
    for (size_t k = 0; k < hashesA.size(); ++k) {
        if (k + Ahead < hashesA.size())
            fetch(firstSlot(hashesA[k + Ahead]));
        slotsA.push_back(slotOf(hashesA[k], true));
        Count &count = m_counts[size_t(slotsA.back())];
        count.inA = std::min(count.inA + 1u, 2u);
    }
    const std::vector<quint32> hashesB = hashesOfRuns(m_b, firstB, endB);
    for (size_t k = 0; k < hashesB.size(); ++k) {
        if (k + Ahead < hashesB.size())
            fetch(firstSlot(hashesB[k + Ahead]));
        const qint32 slot = slotOf(hashesB[k], false);
        if (slot < 0)
            continue;
        Count &count = m_counts[size_t(slot)];
        count.inB = std::min(count.inB + 1u, 2u);
        count.lastB = quint32(firstB) + quint32(k);
    }

    // The runs once in each, in a's order.
    std::vector<Anchor> once;
    for (size_t k = 0; k < slotsA.size(); ++k) {
        if (k + Ahead < slotsA.size())
            fetch(size_t(slotsA[k + Ahead]));
        const Count count = m_counts[size_t(slotsA[k])];
        if (count.inA != 1 || count.inB != 1)
            continue;
        const qint32 word = firstA + qint32(k);
        const qint32 wordB = qint32(count.lastB);
        const Anchor anchor {
            {m_a.wordStarts[size_t(word)], m_b.wordStarts[size_t(wordB)]}, lettersOfRun(m_a, word)};
        if (anchor.length == lettersOfRun(m_b, wordB) && same(anchor.from, anchor.length))
            once.push_back(anchor);
    }
    for (const qint32 slot : slotsA)
        m_counts[size_t(slot)] = {};

    // The longest chain of them in b's order too: a word read in one place
    // and shown in another falls out.
    std::vector<qint32> ends; // for each chain length, the chain's end with the lowest b
    std::vector<qint32> before(once.size(), -1);
    for (qint32 k = 0; k < qint32(once.size()); ++k) {
        const auto place = std::lower_bound(ends.begin(), ends.end(), once[size_t(k)].from.b,
            [&](qint32 end, qint32 b) { return once[size_t(end)].from.b < b; });
        if (place != ends.begin())
            before[size_t(k)] = *std::prev(place);
        if (place == ends.end())
            ends.push_back(k);
        else
            *place = k;
    }
    std::vector<Anchor> chain(ends.size());
    for (qint32 k = ends.empty() ? -1 : ends.back(), n = qint32(ends.size()); k >= 0;
         k = before[size_t(k)])
        chain[size_t(--n)] = once[size_t(k)];
    return chain;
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
