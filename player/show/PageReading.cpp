/*
 * Runs a PageSpeech to its end and gathers its sentences into one recording.
 */
#include "PageReading.h"

#include "PageSpeech.h"

PageReading PageReading::of(const QString &text, const ShowScript &script, const ShowPage &shown)
{
    PageReading page;
    page.m_text = text;
    PageSpeech speech(text, script, shown);
    page.m_words = speech.words();
    page.m_read = speech.isRead();
    SpeechRecorder::Sentence sentence;
    while (speech.next(&sentence))
        page.m_speech.add(sentence);
    // next() also gives false on a failure, so only now is the error known; sentences already
    // gathered are then dropped.
    if (!speech.error().isEmpty()) {
        page.m_error = speech.error();
        page.m_speech = SpeechRecording::failed(speech.error());
        return page;
    }
    page.m_speech.setSampleRate(speech.sampleRate());
    page.m_stayMs = speech.stayMs();
    return page;
}
