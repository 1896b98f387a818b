#pragma once

#include "authoring/ClickSounds.h"

#include <QList>
#include <QPair>
#include <QString>

// Records the click sounds the tool plays instead of playing them; installed while it lives.
class RecordingSounds : public ClickSounds
{
public:
    RecordingSounds() { ClickSounds::install(this); }
    ~RecordingSounds() override { ClickSounds::install(nullptr); }

    // File name (without folder) and whether the caller waited for its end.
    QList<QPair<QString, bool>> played;

    void play(const QString &path, bool wait) override
    {
        played.append({path.mid(path.lastIndexOf(u'/') + 1), wait});
    }
};
