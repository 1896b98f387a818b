#pragma once

#include <QtGlobal>

// The word being heard, as places in the text handed to speak(): positions
// and lengths count QChars. `text` numbers the texts spoken since the last
// reset, from 0; `ms` is when the word starts, on the clock of what is heard.
struct HeardWord
{
    int text = -1;
    qsizetype start = -1;
    qsizetype length = 0;
    qsizetype sentenceStart = -1;
    qsizetype sentenceLength = 0;
    qint64 ms = 0;

    bool isValid() const { return start >= 0; }
    // The same place in the same text, whenever it was heard.
    bool samePlace(const HeardWord &other) const
    {
        return text == other.text && start == other.start && length == other.length
            && sentenceStart == other.sentenceStart && sentenceLength == other.sentenceLength;
    }
};
