#pragma once

#include "PageTextMap.h"
#include "PhonemeTimeline.h"
#include "SpeechRecorder.h"
#include "WordTimeline.h"

#include <QByteArray>

class MouthSprite;

// What the web page follows while the voice plays a page: the mouth's cell
// from each moment it changes, and each word heard with its sentence, as
// places among the page's text nodes, so the page marks them as the player
// does, and each sentence's words for its caption. Times are milliseconds of
// the speech file. Made a sentence at a time
// as JSON text, which takes a few bytes a number, however long the reading.
class ReadingTimeline
{
public:
    // How often the mouth is looked at: finer than any screen's frames.
    static constexpr int MouthStepMs = 20;

    // text: what is read; map: it tied to the page's nodes.
    ReadingTimeline(const QString &text, const PageTextMap &map, MouthSprite &sprite);

    void add(const SpeechRecorder::Sentence &sentence);
    // The members "mouth", "words", "sentences" and "captions" of the
    // page's JSON object, for speech endMs long.
    QByteArray finish(qint64 endMs);

private:
    void mouthUpTo(qint64 endMs, bool inclusive);

    const QString &m_text;
    const PageTextMap &m_map;
    MouthSprite &m_sprite;
    PhonemeTimeline m_shapes;
    WordTimeline m_heard;
    qint64 m_nextMouthMs = 0;
    int m_lastCell = -1;
    qsizetype m_sentenceStart = -1;
    int m_sentences = 0;
    QByteArray m_mouth;
    QByteArray m_words;
    QByteArray m_sentenceRanges;
    QByteArray m_captions;
};
