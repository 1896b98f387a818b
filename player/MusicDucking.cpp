#include "MusicDucking.h"

#include "LoopingMusic.h"

#include <QTimer>

namespace {
// A reading ends between two words; seen this soon, the music comes back up
// as the last sentence ends.
constexpr int CheckMs = 50;
} // namespace

MusicDucking::MusicDucking(LoopingMusic *music, std::function<bool()> speaking, QObject *parent)
    : QObject(parent)
    , m_music(music)
    , m_speaking(std::move(speaking))
    , m_check(new QTimer(this))
{
    m_check->setInterval(CheckMs);
    connect(m_check, &QTimer::timeout, this, &MusicDucking::update);
}

void MusicDucking::update()
{
    const bool speaking = m_speaking();
    m_music->setDucked(speaking);
    if (speaking)
        m_check->start();
    else
        m_check->stop();
}
