#pragma once

#include "SpeechRecording.h"

#include <QString>

class ShowScript;

// One page of a show as an exporter plays it: the text the agent reads, the
// speech synthesised ahead with its word and mouth timeline, and how long the
// page stays: its reading and a second more, or, for a page that is not read
// (a picture, a show without agent), as long as reading it would take and at
// least six seconds, as the unattended show keeps it.
class PageReading
{
public:
    // Synthesises the text in the show's voice and speed when its agent reads
    // it. Invalid, with error(), when the speech could not be made.
    static PageReading of(const QString &text, const ShowScript &script);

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
