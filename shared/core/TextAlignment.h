#pragma once

#include "RunCounts.h"

#include <QString>
#include <QStringList>

#include <vector>

// Pairs the characters of two texts that hold mostly the same words in the same
// order: white space is left out, case ignored. Words found exactly once in
// each text are tied first, in the longest chain that keeps their order in
// both (runs of words, where no word comes once), and the stretches between
// them likewise, but for those alike in both, tied at once; in what is left
// the characters are matched in order, and where the two part, both are
// searched a little way ahead for the place where they meet again. The work
// grows with the length of the texts, not with its square, and what is kept
// for each letter is small, as long pages are many times larger than a cache.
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
    };
    // A letter of a and a letter of b.
    struct Step
    {
        qint32 a;
        qint32 b;
    };
    // Runs of words alike in both, from the words `word` on.
    struct Anchor
    {
        Step word;
        qint32 words;
    };

    // The words that start in a stretch of each, by their numbers: a stretch
    // starts and ends where words do, in both.
    struct Words
    {
        qint32 firstA;
        qint32 endA;
        qint32 firstB;
        qint32 endB;
    };

    TextAlignment(const QString &a, const QStringList &b);
    void alignBetween(Step from, Step to, const Words &words, int depth);
    bool alike(Step from, Step to, const Words &words) const;
    // Where the words start.
    Step lettersAt(Step word) const;
    // Adds to m_anchors the runs of `words` words once in each stretch, in
    // the longest chain that keeps their order in both.
    void anchorsBetween(const Words &stretch, qint32 words);
    void matchBetween(Step from, Step to);
    bool search(Step at, Step end, Step *found);
    bool same(Step from, qint32 length) const;
    void tie(Step letters);
    void toCharacters(const QString &a);

    Letters m_a;
    Letters m_b;
    // For each letter of a, the letter of b tied to it, written as the ties
    // are made; at the end, for each character of a, the character of b.
    std::vector<qint32> m_pairs;
    // The look-ahead's index of b's letters, kept between searches.
    std::vector<qint32> m_heads;
    std::vector<qint32> m_next;
    std::vector<qint32> m_bucket;
    // The anchors of the stretches being split, the outermost first; and what
    // finding them needs, kept between stretches.
    std::vector<Anchor> m_anchors;
    RunCounts m_counts;
    std::vector<qint32> m_ends;
    std::vector<qint32> m_before;
};
