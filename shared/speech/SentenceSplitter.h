#pragma once

#include <QString>

// Cuts a text into sentences that espeak-ng synthesises one at a time, so the
// first is heard while the rest still waits, however long the text. Pieces are
// found lazily: a whole page costs nothing before its first sentence.
//
// A sentence ends after . ! ? (or the ellipsis and CJK marks) followed by a
// space, with any closing quotes or brackets kept with it, and at a blank line.
// A run longer than MaximumLength characters is cut at its last comma, colon or
// semicolon in its second half, else at its last space, so a text without
// punctuation still starts at once.
class SentenceSplitter
{
public:
    static constexpr qsizetype MaximumLength = 280;

    explicit SentenceSplitter(const QString &text = QString());

    bool atEnd() const;
    // The next sentence, trimmed, with line breaks as spaces; empty at the end.
    QString next();
    // Where the sentence next() gave last begins in the text. Its characters
    // stand at the same places there, one for one.
    qsizetype lastStart() const { return m_lastStart; }

private:
    qsizetype skipSpace(qsizetype from) const;
    qsizetype endOfSentence(qsizetype from) const;

    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_lastStart = -1;
};
