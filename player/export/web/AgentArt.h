#pragma once

#include "AgentLoader.h"

#include <QJsonObject>
#include <QString>

class MouthSprite;
class StagedFiles;

// The agent as the web page draws it: its skin with the outline made
// transparent, eyes and faces as pictures, where each goes, the mouth's cells,
// and the faces and eyes of the player's animation tick by tick, made by the
// player's own animation with its own generator, so the page's agent moves as
// the player's does from its start.
class AgentArt
{
public:
    // About a quarter of an hour of ticks; the page plays them round again.
    static constexpr int AnimationMs = 15 * 60 * 1000;

    // Writes the pictures below folder (relative to files' root) and returns
    // what the page needs of them; false with *error when a file cannot be written.
    static bool write(const AgentData &agent, const MouthSprite &mouth, const StagedFiles &files,
        const QString &folder, QJsonObject *out, QString *error);

    // The mouth's rectangle, in pixels of the skin.
    static QRect mouthRect(const AgentData &agent);

    // Flat: interval to the next tick (ms), face shown (0 none, 1 .. 7), eyes left, top (px).
    static QJsonArray ticks(const AgentData &agent, int ms = AnimationMs);
};
