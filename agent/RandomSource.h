#pragma once

// Where the agent's animation takes its chances from. The program has one
// generator, never seeded from the clock, so every run plays the same sequence;
// tests put in one that hands out planned numbers.
class RandomSource
{
public:
    virtual ~RandomSource();
    // A uniform number in [0, 1).
    virtual double next() = 0;

    // The program's generator.
    static RandomSource &program();
    // Replaces it (not owned); nullptr puts the program's own back.
    static void setForTesting(RandomSource *source);
};
