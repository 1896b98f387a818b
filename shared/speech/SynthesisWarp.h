#pragma once

#include "SoundFeatures.h"

#include <vector>

// Lays a synthesised reading of a text over a recording of the same text, by
// the shape of the sound ten milliseconds at a time (dynamic time warping),
// so that the synthesiser's own timeline of the words, stretched and shrunk
// where the speakers differ, tells when the recording says them. Speech lies
// over speech and pause over pause. Works for any language espeak-ng speaks.
class SynthesisWarp
{
public:
    struct Result
    {
        // For each frame of the synthesis, the frame of the recording it lies
        // over; empty when the two could not be laid over each other.
        std::vector<int> recordingFrame;
        // The mean distance along the way: near 1 for the same words, near 2
        // and above for different ones.
        double cost = 0.0;
    };

    static Result warp(const SoundFeatures &synthesis, const SoundFeatures &recording);
};
