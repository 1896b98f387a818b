#pragma once

#include "HeardWord.h"
#include "MouthShape.h"
#include "PhonemeTimeline.h"
#include "WordTimeline.h"
#include <QCoreApplication>

#include <QByteArray>
#include <QString>

#include <vector>

// When each word of a page is heard in its recorded narration, and how the
// mouth moves, on the clock of the recording. Made once when the narration is
// recorded or chosen, and kept in a small text file beside it so that playing
// costs nothing. Word places count QChars of the page's text; the text's
// digest tells whether the page has changed since.
class NarrationTimeline
{
    Q_DECLARE_TR_FUNCTIONS(NarrationTimeline)

public:
    struct Word
    {
        qint64 ms = 0;
        qint64 endMs = 0;
        qsizetype start = -1;
        qsizetype length = 0;
        qsizetype sentenceStart = -1;
        qsizetype sentenceLength = 0;
    };
    struct Mark
    {
        qint64 ms = 0;
        MouthShape shape;
    };

    // The digest a timeline keeps of the text it was made for.
    static QByteArray digestOf(const QString &text);

    void setText(const QString &text) { m_digest = digestOf(text); }
    bool isFor(const QString &text) const { return m_digest == digestOf(text); }
    QByteArray digest() const { return m_digest; }

    // How the words were found: "speech" (recognised), "synthesis" (matched to
    // a synthesised reading), or empty when the words could not be placed and
    // only the mouth follows the recording.
    QString method() const { return m_method; }
    void setMethod(const QString &method) { m_method = method; }
    bool hasWords() const { return !m_words.empty(); }

    qint64 durationMs() const { return m_durationMs; }
    void setDurationMs(qint64 ms) { m_durationMs = ms; }

    void addWord(const Word &word);
    void addMark(qint64 ms, const MouthShape &shape);
    const std::vector<Word> &words() const { return m_words; }
    const std::vector<Mark> &marks() const { return m_marks; }

    // As the player asks them; `text` numbers the reading as HeardWord does.
    HeardWord wordAt(qint64 ms, int text = 0) const;
    MouthShape shapeAt(qint64 ms) const;

    // Written whole or not at all; false with a message on failure.
    bool save(const QString &path, QString *error) const;
    // False with a message when the file is missing or damaged.
    bool load(const QString &path, QString *error);

private:
    QByteArray m_digest;
    QString m_method;
    qint64 m_durationMs = 0;
    std::vector<Word> m_words;
    std::vector<Mark> m_marks;
    PhonemeTimeline m_mouth;
};
