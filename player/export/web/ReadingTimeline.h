#pragma once

#include "PageTextMap.h"

#include <QJsonObject>

class MouthSprite;
class SpeechRecording;

// What the web page follows while the voice plays a page: the mouth's cell
// from each moment it changes, and each word heard with its sentence, as
// places among the page's text nodes, so the page marks them as the player
// does, and each sentence's words for its caption. Times are milliseconds of
// the speech file.
class ReadingTimeline
{
public:
    // How often the mouth is looked at: finer than any screen's frames.
    static constexpr int MouthStepMs = 20;

    // text: what was read; map: it tied to the page's nodes. Adds "mouth",
    // "words", "sentences" and "captions" to page.
    static void add(const SpeechRecording &speech, const QString &text, const PageTextMap &map,
        MouthSprite &sprite, QJsonObject &page);
};
