#pragma once

#include "ShowPage.h"
#include "SpeechRecording.h"

#include <QString>

class ShowScript;

// One page of a show as PageSpeech plays it, its speech made whole at once
// with its word and mouth timeline: for short pages and for checking what an
// export made. Exporters take PageSpeech, which holds a sentence at a time.
class PageReading
{
public:
    // Synthesises the text in the show's voice and speed when its agent reads
    // it, or takes the page's narration. Invalid, with error(), when the
    // speech could not be made.
    static PageReading of(const QString &text, const ShowScript &script, const ShowPage &page = {});

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    const QString &text() const { return m_text; }
    int words() const { return m_words; }
    // Whether the agent reads it aloud; when false, speech() is empty.
    bool isRead() const { return m_read; }
    const SpeechRecording &speech() const { return m_speech; }
    qint64 stayMs() const { return m_stayMs; }

private:
    QString m_error;
    QString m_text;
    int m_words = 0;
    bool m_read = false;
    SpeechRecording m_speech;
    qint64 m_stayMs = 0;
};
