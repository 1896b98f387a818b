/*
 * Turns the moments at which words are heard into timed sentences, and gives these back as the
 * text at a moment or as a WebVTT file. addWords() closes the open cue at the very moment the next
 * one starts, so only the last cue can be open. endReading() has to follow the last words, or that
 * cue keeps the largest qint64 as its end.
 */
#include "CaptionCues.h"

#include "SpeechRecording.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

void CaptionCues::close(qint64 ms)
{
    if (!m_open)
        return;
    m_open = false;
    m_cues.back().endMs = ms;
    // A sentence that begins as the next one does is never seen.
    if (ms <= m_cues.back().startMs)
        m_cues.pop_back();
}

void CaptionCues::addWords(qint64 atMs, const QString &text, const std::vector<HeardWord> &words)
{
    for (const HeardWord &word : words) {
        // Sentences are told apart by where they start in the text. Another page's first sentence
        // may start at the same place; it still gets its cue because endReading() has cleared
        // m_open.
        if (m_open && word.sentenceStart == m_sentence)
            continue;
        const QString said = text.mid(word.sentenceStart, word.sentenceLength).simplified();
        if (said.isEmpty())
            continue;
        // A sentence stays until the next one begins.
        const qint64 start = atMs + word.ms;
        close(start);
        m_cues.push_back({start, std::numeric_limits<qint64>::max(), said});
        m_open = true;
        m_sentence = word.sentenceStart;
    }
}

void CaptionCues::endReading(qint64 endMs)
{
    close(endMs);
}

void CaptionCues::addReading(qint64 atMs, const QString &text, const SpeechRecording &speech)
{
    addWords(atMs, text, speech.words());
    endReading(atMs + speech.durationMs());
}

QString CaptionCues::textAt(qint64 ms) const
{
    if (m_cues.empty())
        return QString();
    // Frames ask in order: start from the cue asked for last.
    if (m_last >= m_cues.size() || m_cues[m_last].startMs > ms)
        m_last = 0;
    // With cues at 0 to 900 and 1000 to 2000, a question for 950 stays at the first, whose end has
    // passed, and gives ""; 1000 steps to the second.
    while (m_last + 1 < m_cues.size() && m_cues[m_last + 1].startMs <= ms)
        ++m_last;
    const Cue &cue = m_cues[m_last];
    return cue.startMs <= ms && ms < cue.endMs ? cue.text : QString();
}

QString CaptionCues::timestamp(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    // 3723045 gives 01:02:03.045: 1 whole hour, 62 minutes % 60 = 2, 3723 seconds % 60 = 3, and 45
    // ms left.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QByteArray CaptionCues::webVtt() const
{
    QString out = QStringLiteral("WEBVTT\n");
    int number = 0;
    for (const Cue &cue : m_cues) {
        // Cue text is markup: its own <, > and & are written as entities.
        QString text = cue.text;
        // The & goes first: replaced later, it would spoil the entities just written.
        text.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"));
        // The last three values go in with one arg() call, so a %1 within a sentence is not taken
        // for a place to fill.
        out += QStringLiteral("\n%1\n%2 --> %3\n%4\n")
                   .arg(++number)
                   .arg(timestamp(cue.startMs), timestamp(cue.endMs), text);
    }
    return out.toUtf8();
}

QString CaptionCues::webVttPath(const QString &videoPath)
{
    const QFileInfo video(videoPath);
    return video.dir().filePath(video.completeBaseName() + QStringLiteral(".vtt"));
}
