#pragma once

#include <QString>
#include <QStringList>

// Plays the tool's short click sounds. Tests install one that records instead.
class ClickSounds
{
public:
    virtual ~ClickSounds() = default;

    // Reads the sounds and opens their output ahead of the first use, so that
    // the first click is as prompt as the others.
    virtual void preload(const QStringList &paths);
    // wait: return only when the sound has ended, taking no user input meanwhile.
    virtual void play(const QString &path, bool wait) = 0;

    static ClickSounds &current();
    // nullptr puts the real sounds back.
    static void install(ClickSounds *sounds);
};
