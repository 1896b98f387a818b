/*
 * Keeps the words in a deque ordered by start time; add upholds that order, and the binary
 * searches depend on it.
 */
#include "WordTimeline.h"

#include <algorithm>

namespace {
bool startsAfter(qint64 ms, const HeardWord &word)
{
    return ms < word.ms;
}
} // namespace

void WordTimeline::add(HeardWord word)
{
    if (!word.isValid())
        return;
    if (!m_words.empty()) {
        const HeardWord &last = m_words.back();
        if (word.samePlace(last))
            return;
        if (word.text == last.text && word.sentenceStart == last.sentenceStart
            && word.start < last.start)
            return;
        word.ms = std::max(word.ms, last.ms);
    }
    m_words.push_back(word);
}

HeardWord WordTimeline::wordAt(qint64 ms) const
{
    // This finds the first word starting after ms, so the one before it is being heard, even if it
    // starts exactly at ms.
    const auto next = std::upper_bound(m_words.begin(), m_words.end(), ms, startsAfter);
    return next == m_words.begin() ? HeardWord() : *std::prev(next);
}

qint64 WordTimeline::nextStartAfter(qint64 ms) const
{
    const auto next = std::upper_bound(m_words.begin(), m_words.end(), ms, startsAfter);
    return next == m_words.end() ? -1 : next->ms;
}

void WordTimeline::dropBefore(qint64 ms)
{
    // The front word goes only once its successor has begun.
    while (m_words.size() > 1 && m_words[1].ms <= ms)
        m_words.pop_front();
}
