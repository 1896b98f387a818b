#include "MersenneRandom.h"

double MersenneRandom::next()
{
    // 32 random bits over 2^32: exactly uniform steps in [0, 1), the same on every platform.
    return double(m_engine()) / 4294967296.0;
}
