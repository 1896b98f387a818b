/*
 * Counts words by the blanks between them and turns the count into milliseconds.
 */
#include "PageTime.h"

#include <algorithm>

namespace PageTime {

int words(const QString &text)
{
    const QString simple = text.simplified();
    return simple.isEmpty() ? 0 : int(simple.count(u' ')) + 1;
}

int unreadMs(int words, int wordsPerMinute, int shortestMs, int longestMs)
{
    const int speed = wordsPerMinute > 0 ? wordsPerMinute : 175; // the voice's own speed
    // In 64 bits, since 40000 words times 60000 already pass a 32-bit int.
    const qint64 readMs = qint64(std::max(words, 0)) * 60000 / speed;
    return int(std::clamp<qint64>(readMs, shortestMs, longestMs));
}

} // namespace PageTime
