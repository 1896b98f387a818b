/*
 * Turns recorded speech into timed captions, one for each run of words in the same sentence.
 * addReading() appends the cues of one reading, textAt() looks up the caption for a moment, and
 * webVtt() writes them all as a subtitle file. Readings must be added in order of time, because
 * the lookup walks forward through the list.
 */
#include "CaptionCues.h"

#include "SpeechRecording.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// For a reading at 10000 ms that lasts 3000 ms, with sentences starting at 0 and 1200, the cues
// are 10000 to 11200 and 11200 to 13000. `first` keeps the cues of earlier readings from being
// changed.
void CaptionCues::addReading(qint64 atMs, const QString &text, const SpeechRecording &speech)
{
    const size_t first = m_cues.size();
    qsizetype sentence = -1;
    for (const HeardWord &word : speech.words()) {
        if (word.sentenceStart == sentence)
            continue;
        // Set before the blank test, so a blank sentence is looked at once and the cue before it
        // stays until the next sentence with text.
        sentence = word.sentenceStart;
        const QString said = text.mid(word.sentenceStart, word.sentenceLength).simplified();
        if (said.isEmpty())
            continue;
        const qint64 start = atMs + word.ms;
        // A sentence stays until the next one begins.
        if (m_cues.size() > first)
            m_cues.back().endMs = start;
        // The end equals the start until the next sentence or the end of the reading sets it.
        m_cues.push_back({start, start, said});
    }
    // If the recording is shorter than the last sentence's start, the end is held at the start and
    // the cue is removed below.
    if (m_cues.size() > first)
        m_cues.back().endMs = std::max(m_cues.back().startMs, atMs + speech.durationMs());
    // A sentence that begins as the next one does is never seen.
    m_cues.erase(std::remove_if(m_cues.begin() + qsizetype(first), m_cues.end(),
                     [](const Cue &cue) { return cue.endMs <= cue.startMs; }),
        m_cues.end());
}

QString CaptionCues::textAt(qint64 ms) const
{
    if (m_cues.empty())
        return QString();
    // Frames ask in order: start from the cue asked for last.
    if (m_last >= m_cues.size() || m_cues[m_last].startMs > ms)
        m_last = 0;
    while (m_last + 1 < m_cues.size() && m_cues[m_last + 1].startMs <= ms)
        ++m_last;
    // The end is exclusive: at 11200 a cue of 10000 to 11200 has gone. Before the first cue and
    // between readings the text is empty.
    const Cue &cue = m_cues[m_last];
    return cue.startMs <= ms && ms < cue.endMs ? cue.text : QString();
}

// 3725042 gives "01:02:05.042"; a negative time counts as zero.
QString CaptionCues::timestamp(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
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
        // & goes first, or the & of a fresh "&lt;" would be escaped again.
        text.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"));
        // The times and the text are filled in by one arg() call, so a "%2" in the spoken text
        // stays as it is.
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
