#include "ReadingTimeline.h"

#include "MouthSprite.h"
#include "SpeechRecording.h"

#include <QJsonArray>

namespace {

void append(QJsonArray &out, const PageTextMap::Range &r)
{
    if (!r.isValid()) {
        out << -1 << 0 << -1 << 0;
        return;
    }
    out << r.from.node << r.from.offset << r.to.node << r.to.offset;
}

} // namespace

void ReadingTimeline::add(const SpeechRecording &speech, const QString &text,
    const PageTextMap &map, MouthSprite &sprite, QJsonObject &page)
{
    QJsonArray mouth;
    int last = -1;
    const qint64 end = speech.durationMs();
    for (qint64 ms = 0; ms <= end; ms += MouthStepMs) {
        const int cell = sprite.cellFor(speech.shapeAt(ms));
        if (cell != last)
            mouth << ms << cell;
        last = cell;
    }
    if (last != 0)
        mouth << end << 0;

    QJsonArray words;
    QJsonArray sentences;
    QJsonArray captions;
    qsizetype sentenceStart = -1;
    for (const HeardWord &w : speech.words()) {
        if (w.sentenceStart != sentenceStart) {
            sentenceStart = w.sentenceStart;
            QJsonArray range;
            append(range, map.range(w.sentenceStart, w.sentenceLength));
            sentences << (range.at(0).toInt() < 0 ? QJsonValue(QJsonValue::Null) : range);
            captions << text.mid(w.sentenceStart, w.sentenceLength).simplified();
        }
        words << w.ms << sentences.size() - 1;
        append(words, map.range(w.start, w.length));
    }
    page[QStringLiteral("mouth")] = mouth;
    page[QStringLiteral("words")] = words;
    page[QStringLiteral("sentences")] = sentences;
    page[QStringLiteral("captions")] = captions;
}
