#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class PageView;

// Reads a slide page in the player's page view as the agent reads it, and
// marks each word as read-along marks it: the words read, the deck's words
// in the order its text analysis gives them, and for how many words the
// mark's centre falls within the word's box on the slide (as Poppler finds
// it in the deck).
class SlideProbe
{
public:
    struct Result
    {
        QStringList read;
        QStringList deck;
        int marked = 0;
        int onTheWord = 0;
    };

    // Nothing when the page or the deck cannot be read. pageIndex counts from 0.
    static std::optional<Result> probe(
        PageView *view, const QString &pagePath, const QString &deckPath, int pageIndex);

    // The share of `truth` found in `read` in the same order (the longest
    // common run of words, not necessarily next to each other).
    static double inOrder(const QStringList &read, const QStringList &truth);
};
