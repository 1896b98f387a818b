#pragma once

#include <vector>

// The authoring tool's two click sounds, synthesised so that they are our own
// and come out the same on every build. Samples run from -1 to 1 at Rate.
namespace ClickSynth {

constexpr int Rate = 44100;

// "Mmove.wav": a soft, woody tick for the mouse entering a button and for clicks.
std::vector<float> tick();

// "Mclick.wav": a short bright whoosh that lands on a click, for the start
// window's buttons flying out and back.
std::vector<float> whoosh();

} // namespace ClickSynth
