/*
 * Decides whether a page is spoken, records its speech if so, and works out how long the page
 * stays.
 */
#include "PageReading.h"

#include "PageTime.h"
#include "ShowScript.h"

PageReading PageReading::of(const QString &text, const ShowScript &script)
{
    PageReading page;
    page.m_text = text;
    page.m_words = PageTime::words(text);
    // Only an agent that is shown speaks; a page without words says nothing.
    page.m_read = script.showsAgent() && page.m_words > 0;
    if (!page.m_read) {
        page.m_stayMs = PageTime::unreadMs(page.m_words, script.wordsPerMinute());
        return page;
    }
    page.m_speech
        = SpeechRecording::recordWithVoice(text, script.voiceNumber(), script.wordsPerMinute());
    // The stay is still 0 on this way out, so isValid() has to be asked before stayMs() is used.
    if (!page.m_speech.isValid()) {
        page.m_error = page.m_speech.error();
        return page;
    }
    // A speech of 8200 ms gives a stay of 8200 + 1000 = 9200 ms.
    page.m_stayMs = page.m_speech.durationMs() + PageTime::AfterReadingMs;
    return page;
}
