#pragma once

#include <QObject>
#include <functional>

class LoopingMusic;
class QTimer;

// Lowers the music while the agent speaks and raises it again once the
// reading has been heard to its end (or is paused).
class MusicDucking : public QObject
{
    Q_OBJECT
public:
    // speaking: whether the agent's voice is heard now.
    MusicDucking(LoopingMusic *music, std::function<bool()> speaking, QObject *parent = nullptr);

    // Looks again now; the voice's word changes call it, and it keeps looking
    // while the voice speaks, so the end of a reading is seen.
    void update();

private:
    LoopingMusic *m_music;
    std::function<bool()> m_speaking;
    QTimer *m_check;
};
