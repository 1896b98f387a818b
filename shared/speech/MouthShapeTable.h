#pragma once

#include "MouthShape.h"

#include <QByteArray>

// Which mouth shape goes with each espeak-ng phoneme mnemonic ("a", "oU", "tS", "_:").
// Classes of sounds share a shape, the way a cartoonist draws them; unknown
// phonemes of other languages fall back on their first letter, then on a
// half-open neutral mouth.
class MouthShapeTable
{
public:
    static MouthShape forPhoneme(const QByteArray &mnemonic);
};
