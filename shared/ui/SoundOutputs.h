#pragma once

#include <functional>

// How many sound output devices the computer has. Tests replace the answer.
namespace SoundOutputs {

int count();
void setCountForTesting(std::function<int()> counter);

} // namespace SoundOutputs

class Prompts;

// Warns when there is no sound device; false when the user chose to quit.
bool CheckSoundCard(Prompts &prompts);
