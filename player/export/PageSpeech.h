#pragma once

#include "SpeechRecorder.h"

#include <QString>

#include <optional>

class ShowScript;

// One page of a show as an exporter plays it, its speech made a sentence at
// a time so that a page of any length takes little memory: the text the
// agent reads, each sentence of it in turn, and how long the page stays: its
// reading and a second more, or, for a page that is not read (a picture, a
// show without agent), as long as reading it would take and at least six
// seconds, as the unattended show keeps it.
class PageSpeech
{
public:
    PageSpeech(const QString &text, const ShowScript &script);

    int words() const { return m_words; }
    // Whether the agent reads it aloud; when false, next() gives nothing.
    bool isRead() const { return m_recorder.has_value(); }
    int sampleRate() const { return m_recorder ? m_recorder->sampleRate() : 0; }

    // The next sentence; false once all are made, or when the speech could
    // not be made (error() then says why).
    bool next(SpeechRecorder::Sentence *sentence);
    QString error() const { return m_recorder ? m_recorder->error() : QString(); }
    // Whether every sentence is made, and so stayMs() known.
    bool isDone() const { return m_done; }
    // The length of the speech made so far.
    qint64 madeMs() const { return m_recorder ? m_recorder->madeMs() : 0; }
    qint64 stayMs() const;
    // What stayMs() is likely to be, before the speech is made.
    qint64 expectedMs() const;
    // The same without making any speech.
    static qint64 expectedMs(const QString &text, const ShowScript &script);

private:
    static bool reads(int words, const ShowScript &script);
    static qint64 expectedReadingMs(int words, int wordsPerMinute);

    int m_words = 0;
    int m_wordsPerMinute = 0;
    std::optional<SpeechRecorder> m_recorder;
    bool m_done = false;
};
