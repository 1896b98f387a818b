#pragma once

#include "RandomSource.h"

#include <random>

// A Mersenne twister with its standard default seed.
class MersenneRandom : public RandomSource
{
public:
    double next() override;

private:
    std::mt19937 m_engine; // default seed, never the clock
};
