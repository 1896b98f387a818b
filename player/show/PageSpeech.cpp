/*
 * Chooses once, in the constructor, where a page's speech comes from: a recorded narration if one
 * can be opened, else the synthetic voice if the page is read, else nothing. At most one of
 * m_narration and m_recorder is set, and the other methods ask the narration first. Callers draw
 * sentences with next() until it gives false; for a page that is read, stayMs() counts only what
 * is made so far and is final after that.
 */
#include "PageSpeech.h"

#include "NarrationFiles.h"
#include "PageTime.h"
#include "ShowScript.h"

#include <QDir>
#include <QtDebug>

#include <limits>

PageSpeech::PageSpeech(const QString &text, const ShowScript &script, const ShowPage &page)
    : m_words(PageTime::words(text))
    , m_wordsPerMinute(script.wordsPerMinute())
    , m_narrationPath(narrationOf(page, script))
{
    if (openNarration(text, script))
        return;
    // A page that is not read is done from the start, which keeps next() from reaching for a
    // recorder that was never made.
    m_done = !reads(m_words, script);
    if (!m_done)
        m_recorder.emplace(
            SpeechRecorder::withVoice(text, script.voiceNumber(), script.wordsPerMinute()));
}

QString PageSpeech::narrationOf(const ShowPage &page, const ShowScript &script)
{
    // As in the player: the list's pages have narrations, heard through the agent.
    if (page.isWelcome() || !script.showsAgent())
        return QString();
    return NarrationFiles::find(page.path);
}

bool PageSpeech::openNarration(const QString &text, const ShowScript &script)
{
    if (m_narrationPath.isEmpty())
        return false;
    QString why;
    PageNarration narration;
    if (!narration.open(
            m_narrationPath, text, script.voiceNumber(), script.wordsPerMinute(), &why)) {
        qWarning().noquote() << tr(
            "orvaplay: The narration \"%1\" cannot be played, so the page is read in "
            "the agent's own voice: %2")
                                    .arg(QDir::toNativeSeparators(m_narrationPath), why);
        return false;
    }
    // Set only after open() succeeded, so a narration that failed leaves m_narration empty and the
    // constructor goes on to the voice.
    m_narration.emplace(std::move(narration));
    return true;
}

int PageSpeech::sampleRate() const
{
    if (m_narration)
        return PageNarration::SampleRate;
    return m_recorder ? m_recorder->sampleRate() : 0;
}

qint64 PageSpeech::madeMs() const
{
    if (m_narration)
        return m_narration->madeMs();
    return m_recorder ? m_recorder->madeMs() : 0;
}

bool PageSpeech::next(SpeechRecorder::Sentence *sentence)
{
    if (m_done)
        return false;
    if (m_narration ? m_narration->next(sentence) : m_recorder->next(sentence))
        return true;
    // Remembered for an end and a failure alike; the source is not asked again.
    m_done = true;
    return false;
}

qint64 PageSpeech::stayMs() const
{
    if (!isRead())
        return PageTime::unreadMs(m_words, m_wordsPerMinute);
    return madeMs() + PageTime::AfterReadingMs;
}

bool PageSpeech::reads(int words, const ShowScript &script)
{
    // Only an agent that is shown speaks; a page without words says nothing.
    return script.showsAgent() && words > 0;
}

qint64 PageSpeech::expectedReadingMs(int words, int wordsPerMinute)
{
    // The bounds 0 and the largest int lift the limits for unread pages: 350 words at 175 a minute
    // give 120000 ms, and 121000 with the second after.
    return PageTime::unreadMs(words, wordsPerMinute, 0, std::numeric_limits<int>::max())
        + PageTime::AfterReadingMs;
}

qint64 PageSpeech::expectedMs() const
{
    if (m_narration)
        return m_narration->durationMs() + PageTime::AfterReadingMs;
    // Once the speech is made its real length replaces the estimate.
    if (!isRead() || m_done)
        return stayMs();
    return expectedReadingMs(m_words, m_wordsPerMinute);
}

qint64 PageSpeech::expectedMs(const QString &text, const ShowScript &script, const ShowPage &page)
{
    const QString narration = narrationOf(page, script);
    // Without a known length (-1) the estimate goes by the words, as if there were no narration.
    const qint64 narratedMs = narration.isEmpty() ? -1 : PageNarration::keptMs(narration);
    if (narratedMs >= 0)
        return narratedMs + PageTime::AfterReadingMs;
    const int words = PageTime::words(text);
    if (!reads(words, script))
        return PageTime::unreadMs(words, script.wordsPerMinute());
    return expectedReadingMs(words, script.wordsPerMinute());
}
