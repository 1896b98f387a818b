#pragma once

#include "PageTextMap.h"
#include "PhonemeTimeline.h"
#include "ScratchFile.h"
#include "SpeechRecorder.h"
#include "WordTimeline.h"

#include <QString>

class MouthSprite;

// What the web page follows while the voice plays a page: the mouth's cell
// from each moment it changes, and each word heard with its sentence, as
// places among the page's text nodes, so the page marks them as the player
// does, and each sentence's words for its caption. Times are milliseconds of
// the speech file. Made a sentence at a time as JSON text, straight into
// scratch files, so that however long the reading it takes little memory.
class ReadingTimeline
{
public:
    // How often the mouth is looked at: finer than any screen's frames.
    static constexpr int MouthStepMs = 20;

    // text: what is read; map: it tied to the page's nodes; scratch: the
    // folder of the scratch files.
    ReadingTimeline(
        const QString &text, const PageTextMap &map, MouthSprite &sprite, const QString &scratch);

    // False, with *why, when the timeline cannot be kept on the disk.
    bool add(const SpeechRecorder::Sentence &sentence, QString *why);
    // Appends the members "mouth", "words", "sentences" and "captions" of
    // the page's JSON object, for speech endMs long, to out.
    bool finish(qint64 endMs, ScratchFile &out, QString *why);

private:
    void mouthUpTo(qint64 endMs, bool inclusive);
    bool check(QString *why) const;

    const QString &m_text;
    const PageTextMap &m_map;
    MouthSprite &m_sprite;
    PhonemeTimeline m_shapes;
    WordTimeline m_heard;
    qint64 m_nextMouthMs = 0;
    int m_lastCell = -1;
    qsizetype m_sentenceStart = -1;
    int m_sentences = 0;
    // Each list's items, without its brackets.
    ScratchFile m_mouth;
    ScratchFile m_words;
    ScratchFile m_sentenceRanges;
    ScratchFile m_captions;
};
