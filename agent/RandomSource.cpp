/*
 * Hands out the replacement generator while one is set, and otherwise a single one shared by all
 * callers.
 */
#include "RandomSource.h"

#include "MersenneRandom.h"

namespace {

RandomSource *&replacement()
{
    static RandomSource *source = nullptr;
    return source;
}

} // namespace

RandomSource::~RandomSource() = default;

RandomSource &RandomSource::program()
{
    if (replacement())
        return *replacement();
    // Built on first use; after a replacement is removed, its sequence goes on where it stopped.
    static MersenneRandom own;
    return own;
}

void RandomSource::setForTesting(RandomSource *source)
{
    replacement() = source;
}
