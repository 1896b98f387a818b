/*
 * Turns recorded sentences into the lists a page follows, each kept as bare JSON items in a
 * scratch file of its own. add() takes the sentences in the order of their times: it settles the
 * mouth up to the sentence's start, then writes its words and, when a new sentence begins, its
 * range and caption. finish() settles the rest of the mouth and joins the lists, with names and
 * brackets, into the output.
 */
#include "ReadingTimeline.h"

#include "MouthSprite.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

namespace {

// An item of a list, after a comma unless it is the first.
void item(ScratchFile &out, QByteArrayView value)
{
    // The size counts buffered bytes too, so the first item is told apart before anything reaches
    // the disk.
    if (out.size() > 0)
        out.append(',');
    out.append(value);
}

void number(ScratchFile &out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    item(out, QByteArrayView(digits, end - digits));
}

void append(ScratchFile &out, const PageTextMap::Range &r)
{
    // The word list is flat, six numbers to a word: time, sentence index and these four. A word
    // without a place must still fill its four, or all later ones would shift.
    if (!r.isValid()) {
        for (int v : {-1, 0, -1, 0})
            number(out, v);
        return;
    }
    for (int v : {r.from.node, r.from.offset, r.to.node, r.to.offset})
        number(out, v);
}

QByteArray range(const PageTextMap::Range &r)
{
    if (!r.isValid())
        return QByteArrayLiteral("null");
    return '[' + QByteArray::number(r.from.node) + ',' + QByteArray::number(r.from.offset) + ','
        + QByteArray::number(r.to.node) + ',' + QByteArray::number(r.to.offset) + ']';
}

} // namespace

// Text, map and sprite are kept by reference and must outlive this object.
ReadingTimeline::ReadingTimeline(
    const QString &text, const PageTextMap &map, MouthSprite &sprite, const QString &scratch)
    : m_text(text)
    , m_map(map)
    , m_sprite(sprite)
    , m_mouth(scratch)
    , m_words(scratch)
    , m_sentenceRanges(scratch)
    , m_captions(scratch)
{ }

// Looks at the mouth every MouthStepMs and writes time and cell only on a change: cells 0, 0, 5,
// 5, 0 from time 0 on give 0,0,40,5,80,0. The first look is written in any case, as m_lastCell
// starts at -1.
void ReadingTimeline::mouthUpTo(qint64 endMs, bool inclusive)
{
    for (; m_nextMouthMs < endMs || (inclusive && m_nextMouthMs == endMs);
         m_nextMouthMs += MouthStepMs) {
        const int cell = m_sprite.cellFor(m_shapes.shapeAt(m_nextMouthMs));
        if (cell != m_lastCell) {
            number(m_mouth, m_nextMouthMs);
            number(m_mouth, cell);
        }
        m_lastCell = cell;
    }
    m_shapes.dropBefore(m_nextMouthMs);
}

bool ReadingTimeline::add(const SpeechRecorder::Sentence &sentence, QString *why)
{
    for (const SpeechRecorder::Phoneme &p : sentence.phonemes)
        m_shapes.add(p.ms, p.shape);
    // What lies before this sentence is settled now that its first sound,
    // which the mouth eases into, is known.
    mouthUpTo(sentence.startMs, false);

    for (const HeardWord &heard : sentence.words) {
        // The timeline drops repeats and strays, as the player's does.
        const int before = m_heard.size();
        m_heard.add(heard);
        if (m_heard.size() == before)
            continue;
        const HeardWord w = m_heard.wordAt(heard.ms);
        m_heard.dropBefore(heard.ms);
        // Words whose sentence starts at the same place in the text share one index, m_sentences -
        // 1.
        if (w.sentenceStart != m_sentenceStart) {
            m_sentenceStart = w.sentenceStart;
            item(m_sentenceRanges, range(m_map.range(w.sentenceStart, w.sentenceLength)));
            // The sentence as a JSON string, its quotes and escapes made by Qt.
            const QByteArray caption = QJsonDocument(
                QJsonArray {m_text.mid(w.sentenceStart, w.sentenceLength).simplified()})
                                           .toJson(QJsonDocument::Compact);
            item(m_captions, QByteArrayView(caption).sliced(1, caption.size() - 2));
            ++m_sentences;
        }
        number(m_words, w.ms);
        number(m_words, m_sentences - 1);
        append(m_words, m_map.range(w.start, w.length));
    }
    return check(why);
}

bool ReadingTimeline::check(QString *why) const
{
    return m_mouth.check(why) && m_words.check(why) && m_sentenceRanges.check(why)
        && m_captions.check(why);
}

bool ReadingTimeline::finish(qint64 endMs, ScratchFile &out, QString *why)
{
    mouthUpTo(endMs, true);
    // Leaves the mouth at rest, cell 0, when the speech is over.
    if (m_lastCell != 0) {
        number(m_mouth, endMs);
        number(m_mouth, 0);
    }
    // Each text closes the list before it and opens its own; the last bracket follows the loop.
    const std::pair<const char *, ScratchFile *> lists[] {{"\"mouth\":[", &m_mouth},
        {"],\"words\":[", &m_words}, {"],\"sentences\":[", &m_sentenceRanges},
        {"],\"captions\":[", &m_captions}};
    for (const auto &[before, list] : lists) {
        out.append(QByteArrayView(before));
        out.append(*list);
    }
    out.append(']');
    return check(why) && out.check(why);
}
