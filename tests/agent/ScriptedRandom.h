#pragma once

#include "RandomSource.h"

#include <QList>
#include <QtGlobal>

// Hands out planned numbers, installed as the program's generator while it lives.
// Values are given as what the caller makes of them: action(n) is a number the
// timer reads as n (0 .. 999), step(m) one it reads as eye step m (0 .. 5).
class ScriptedRandom : public RandomSource
{
public:
    ScriptedRandom() { RandomSource::setForTesting(this); }
    ~ScriptedRandom() override { RandomSource::setForTesting(nullptr); }

    static double action(int n) { return (n + 0.5) / 1000.0; }
    static double step(int m) { return (m + 0.5) / 6.0; }

    double next() override
    {
        ++taken;
        // Once the plan runs out: n = 999, a tick that changes nothing.
        return planned.isEmpty() ? 0.9995 : planned.takeFirst();
    }

    QList<double> planned;
    int taken = 0;
};
