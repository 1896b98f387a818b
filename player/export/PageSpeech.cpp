#include "PageSpeech.h"

#include "PageTime.h"
#include "ShowScript.h"

#include <limits>

PageSpeech::PageSpeech(const QString &text, const ShowScript &script)
    : m_words(PageTime::words(text))
    , m_wordsPerMinute(script.wordsPerMinute())
{
    // Only an agent that is shown speaks; a page without words says nothing.
    m_done = !script.showsAgent() || m_words == 0;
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
    m_done = true;
    return false;
}

qint64 PageSpeech::stayMs() const
{
    if (!isRead())
        return PageTime::unreadMs(m_words, m_wordsPerMinute);
    return madeMs() + PageTime::AfterReadingMs;
}

qint64 PageSpeech::expectedMs() const
{
    if (!isRead() || m_done)
        return stayMs();
    return PageTime::unreadMs(m_words, m_wordsPerMinute, 0, std::numeric_limits<int>::max())
        + PageTime::AfterReadingMs;
}
