#include "ReadingTimeline.h"

#include "MouthSprite.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

void number(QByteArray &out, qint64 value)
{
    if (!out.isEmpty())
        out += ',';
    out += QByteArray::number(value);
}

void append(QByteArray &out, const PageTextMap::Range &r)
{
    if (!r.isValid()) {
        for (int v : {-1, 0, -1, 0})
            number(out, v);
        return;
    }
    for (int v : {r.from.node, r.from.offset, r.to.node, r.to.offset})
        number(out, v);
}

} // namespace

ReadingTimeline::ReadingTimeline(const QString &text, const PageTextMap &map, MouthSprite &sprite)
    : m_text(text)
    , m_map(map)
    , m_sprite(sprite)
{ }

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

void ReadingTimeline::add(const SpeechRecorder::Sentence &sentence)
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
        if (w.sentenceStart != m_sentenceStart) {
            m_sentenceStart = w.sentenceStart;
            const PageTextMap::Range range = m_map.range(w.sentenceStart, w.sentenceLength);
            if (!m_sentenceRanges.isEmpty())
                m_sentenceRanges += ',';
            if (range.isValid()) {
                QByteArray r;
                append(r, range);
                m_sentenceRanges += '[' + r + ']';
            } else {
                m_sentenceRanges += "null";
            }
            // The sentence as a JSON string, its quotes and escapes made by Qt.
            const QByteArray caption = QJsonDocument(
                QJsonArray {m_text.mid(w.sentenceStart, w.sentenceLength).simplified()})
                                           .toJson(QJsonDocument::Compact);
            if (!m_captions.isEmpty())
                m_captions += ',';
            m_captions += caption.mid(1, caption.size() - 2);
            ++m_sentences;
        }
        number(m_words, w.ms);
        number(m_words, m_sentences - 1);
        append(m_words, m_map.range(w.start, w.length));
    }
}

QByteArray ReadingTimeline::finish(qint64 endMs)
{
    mouthUpTo(endMs, true);
    if (m_lastCell != 0) {
        number(m_mouth, endMs);
        number(m_mouth, 0);
    }
    return "\"mouth\":[" + m_mouth + "],\"words\":[" + m_words + "],\"sentences\":["
        + m_sentenceRanges + "],\"captions\":[" + m_captions + ']';
}
