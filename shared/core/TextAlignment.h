#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Pairs the characters of two texts that hold mostly the same words in the same
// order: white space is left out, case ignored. Words found exactly once in
// each text are tied first, in the longest chain that keeps their order in
// both (runs of words, where no word comes once), and the stretches between
// them likewise; in what is left the characters are matched in order, and
// where the two part, both are searched a little way ahead for the place where
// they meet again. The work grows with the length of the texts, not with its
// square, and what is kept for each letter is small, as long pages are many
// times larger than a cache.
class TextAlignment
{
public:
    // For each QChar of `a`, the index of the QChar of `b` (its parts laid end
    // to end) paired with it; -1 where `b` has none.
    static std::vector<qint32> pair(const QString &a, const QStringList &b);

private:
    // A text without its white space, case folded.
    struct Letters
    {
        // With `places`, where the letters are.
        Letters(const QStringList &parts, bool places);
        std::vector<char16_t> folded;
        // The first letter of each word, and then the number of letters: a
        // word ends where the next starts.
        std::vector<qint32> wordStarts;
        std::vector<quint32> hashes;
        // Where the letters are in the parts laid end to end, kept for the
        // first of each word, not for every letter: the others follow it
        // there, but after a soft hyphen or joiner. The letters after those
        // are kept too, in order.
        std::vector<qint32> wordAt;
        struct Letter
        {
            qint32 letter;
            qint32 at;
        };
        std::vector<Letter> afterIgnored;
        // The first word that starts at `letter` or later.
        qint32 firstWordFrom(qint32 letter) const;
    };
    // A letter of a and a letter of b.
    struct Step
    {
        qint32 a;
        qint32 b;
    };
    // Letters alike in both from `from` on.
    struct Anchor
    {
        Step from;
        qint32 length;
    };

    TextAlignment(const QString &a, const QStringList &b);
    void alignBetween(Step from, Step to, int depth);
    std::vector<Anchor> anchorsBetween(Step from, Step to, qint32 words);
    void matchBetween(Step from, Step to);
    bool search(Step at, Step end, Step *found);
    bool same(Step from, qint32 length) const;
    void tie(Step letters);
    void toCharacters(const QString &a);

    // How often a run of words comes in each stretch, up to twice, and which
    // came last in b. Small, as a long page has many.
    struct Count
    {
        quint32 hash;
        quint32 lastB : 28;
        quint32 inA : 2;
        quint32 inB : 2;
    };

    Letters m_a;
    Letters m_b;
    // For each letter of a, the letter of b tied to it, written as the ties
    // are made; at the end, for each character of a, the character of b.
    std::vector<qint32> m_pairs;
    // The look-ahead's index of b's letters, kept between searches.
    std::vector<qint32> m_heads;
    std::vector<qint32> m_next;
    std::vector<qint32> m_bucket;
    std::vector<Count> m_counts;
};
