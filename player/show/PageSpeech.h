#pragma once

#include "PageNarration.h"
#include "ShowPage.h"
#include "SpeechRecorder.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class ShowScript;

// One page of a show as an exporter plays it, its speech made a sentence at
// a time so that a page of any length takes little memory: the text the
// agent reads, each sentence of it in turn, and how long the page stays: its
// reading and a second more, or, for a page that is not read (a picture, a
// show without agent), as long as reading it would take and at least six
// seconds, as the unattended show keeps it. A page of the list with a
// recorded narration beside it is read in that voice instead, and stays for
// the narration and a second more; a narration that cannot be read leaves
// the synthetic voice, with a line on the standard error.
class PageSpeech
{
    Q_DECLARE_TR_FUNCTIONS(PageSpeech)

public:
    PageSpeech(const QString &text, const ShowScript &script, const ShowPage &page = {});

    // The narration a show reads the page in; "" when it has none.
    static QString narrationOf(const ShowPage &page, const ShowScript &script);

    int words() const { return m_words; }
    // Whether the agent reads it aloud; when false, next() gives nothing.
    bool isRead() const { return m_recorder || m_narration; }
    // The narration heard in place of the synthetic voice; "" for that voice.
    QString narration() const { return m_narration ? m_narrationPath : QString(); }
    int sampleRate() const;

    // The next sentence; false once all are made, or when the speech could
    // not be made (error() then says why).
    bool next(SpeechRecorder::Sentence *sentence);
    QString error() const { return m_recorder ? m_recorder->error() : QString(); }
    // Whether every sentence is made, and so stayMs() known.
    bool isDone() const { return m_done; }
    // The length of the speech made so far.
    qint64 madeMs() const;
    qint64 stayMs() const;
    // What stayMs() is likely to be, before the speech is made.
    qint64 expectedMs() const;
    // The same without making any speech.
    static qint64 expectedMs(
        const QString &text, const ShowScript &script, const ShowPage &page = {});

private:
    static bool reads(int words, const ShowScript &script);
    bool openNarration(const QString &text, const ShowScript &script);
    static qint64 expectedReadingMs(int words, int wordsPerMinute);

    int m_words = 0;
    int m_wordsPerMinute = 0;
    std::optional<SpeechRecorder> m_recorder;
    QString m_narrationPath;
    std::optional<PageNarration> m_narration;
    bool m_done = false;
};
