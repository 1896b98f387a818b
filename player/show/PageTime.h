#pragma once

#include <QString>

// How long a page stays in a show that plays by itself: the unattended
// (kiosk) show and the exports share this one rule.
namespace PageTime {

// A page that is not read stays at least this long, however short it is.
constexpr int ShortestUnreadMs = 6000;
constexpr int LongestUnreadMs = 300000;
// What an exported show waits after the agent has read a page.
constexpr int AfterReadingMs = 1000;

// The words of a page's text as the show counts them.
int words(const QString &text);

// How long a page of that many words stays unread: as long as reading it
// aloud would take, within the bounds given.
int unreadMs(int words, int wordsPerMinute, int shortestMs = ShortestUnreadMs,
    int longestMs = LongestUnreadMs);

} // namespace PageTime
