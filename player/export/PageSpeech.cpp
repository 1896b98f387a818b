/*
 * Makes a page's speech sentence by sentence and tells how long the page stays on show. The caller
 * draws sentences with next() until it returns false; until then expectedMs() estimates the stay
 * from the word count, and afterwards it gives the stay of the speech really made.
 */
#include "PageSpeech.h"

#include "PageTime.h"
#include "ShowScript.h"

#include <limits>

PageSpeech::PageSpeech(const QString &text, const ShowScript &script)
    : m_words(PageTime::words(text))
    , m_wordsPerMinute(script.wordsPerMinute())
{
    // A page that is not read is done from the start, so next() returns before it would reach the
    // recorder, which does not exist then.
    m_done = !reads(m_words, script);
    if (!m_done)
        m_recorder.emplace(
            SpeechRecorder::withVoice(text, script.voiceNumber(), script.wordsPerMinute()));
}

bool PageSpeech::next(SpeechRecorder::Sentence *sentence)
{
    if (m_done)
        return false;
    if (m_recorder->next(sentence))
        return true;
    // Also set when the recorder fails, so a caller must look at error() to tell a failure from
    // the end.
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
    return PageTime::unreadMs(words, wordsPerMinute, 0, std::numeric_limits<int>::max())
        + PageTime::AfterReadingMs;
}

qint64 PageSpeech::expectedMs() const
{
    if (!isRead() || m_done)
        return stayMs();
    return expectedReadingMs(m_words, m_wordsPerMinute);
}

qint64 PageSpeech::expectedMs(const QString &text, const ShowScript &script)
{
    const int words = PageTime::words(text);
    if (!reads(words, script))
        return PageTime::unreadMs(words, script.wordsPerMinute());
    return expectedReadingMs(words, script.wordsPerMinute());
}
