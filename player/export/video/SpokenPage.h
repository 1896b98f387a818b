#pragma once

#include "HeardWord.h"
#include "MouthShape.h"
#include "PageSpeech.h"
#include "PhonemeTimeline.h"
#include "WordTimeline.h"

class CaptionCues;
class ShowSound;

// One page's reading as the video's frames meet it: its speech is made a
// sentence at a time just ahead of the frame being drawn, each sentence's
// voice handed to the show's sound and its timeline kept only as long as a
// frame may still look at it, so a page of any length takes little memory.
class SpokenPage
{
public:
    // `at`: the sound's sample frame at which the page begins.
    SpokenPage(const QString &text, const ShowScript &script, const ShowPage &page,
        ShowSound &sound, qint64 at);

    // Each sentence made is also a caption, the page being heard from atMs
    // on the captions' clock.
    void captionInto(CaptionCues *captions, qint64 atMs);

    // Makes the speech up to a moment of the page and a little beyond. False,
    // with error(), when the speech could not be made.
    bool reach(qint64 ms);
    QString error() const { return m_speech.error(); }

    // Whether the page lasts beyond ms; known for sure once reach(ms) is done.
    bool lastsBeyond(qint64 ms) const;
    bool isSpeaking(qint64 ms) const;
    MouthShape shapeAt(qint64 ms) const { return m_mouth.shapeAt(ms); }
    HeardWord wordAt(qint64 ms) const { return m_words.wordAt(ms); }

    qint64 expectedMs() const { return m_speech.expectedMs(); }

private:
    PageSpeech m_speech;
    QString m_text;
    ShowSound &m_sound;
    CaptionCues *m_captions = nullptr;
    qint64 m_captionsAt = 0;
    qint64 m_at;
    qint64 m_monoSamples = 0;
    PhonemeTimeline m_mouth;
    WordTimeline m_words;
};
