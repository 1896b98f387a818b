/*
 * Counts the sound outputs Qt Multimedia reports, or asks a replacement counter when one is set,
 * and lets the user decide whether to go on when there are none.
 */
#include "SoundOutputs.h"

#include "Prompts.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace {
std::function<int()> &counterOverride()
{
    static std::function<int()> counter;
    return counter;
}
} // namespace

namespace SoundOutputs {

int count()
{
    if (counterOverride())
        return counterOverride()();
    return int(QMediaDevices::audioOutputs().size());
}

void setCountForTesting(std::function<int()> counter)
{
    // An empty function brings back the real count.
    counterOverride() = std::move(counter);
}

} // namespace SoundOutputs

bool CheckSoundCard(Prompts &prompts)
{
    if (SoundOutputs::count() > 0)
        return true;
    const auto answer
        = prompts.message(QStringLiteral("Can not detect your sound card .. Continue ant way?"),
            Prompts::Buttons::YesNo, Prompts::Icon::Critical, QStringLiteral("Missing Hardware"));
    // Anything but Yes, a Cancel included, gives false.
    return answer == Prompts::Answer::Yes;
}
