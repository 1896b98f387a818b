#include "MouthShapeTable.h"

namespace {

// open, width, teeth, tongue
constexpr MouthShape Closed {0.0f, 0.92f, 0.0f, 0.0f}; // m b p: lips pressed
constexpr MouthShape LipBite {0.12f, 0.95f, 1.0f, 0.0f}; // f v: teeth on the lower lip
constexpr MouthShape TongueOut {0.28f, 1.0f, 0.8f, 1.0f}; // th
constexpr MouthShape TongueUp {0.32f, 1.0f, 0.6f, 0.75f}; // t d n l
constexpr MouthShape Hiss {0.16f, 1.08f, 1.0f, 0.0f}; // s z sh ch j
constexpr MouthShape Back {0.38f, 0.95f, 0.4f, 0.2f}; // k g ng h
constexpr MouthShape RoundSmall {0.22f, 0.62f, 0.0f, 0.0f}; // r
constexpr MouthShape Pucker {0.14f, 0.5f, 0.0f, 0.0f}; // w
constexpr MouthShape Glide {0.2f, 1.05f, 0.5f, 0.3f}; // y
constexpr MouthShape WideOpen {1.0f, 0.95f, 0.55f, 0.1f}; // a
constexpr MouthShape MidOpen {0.62f, 1.05f, 0.6f, 0.1f}; // e
constexpr MouthShape Smile {0.3f, 1.15f, 0.9f, 0.1f}; // i
constexpr MouthShape RoundOpen {0.72f, 0.66f, 0.2f, 0.0f}; // o, aw
constexpr MouthShape RoundClose {0.34f, 0.52f, 0.0f, 0.0f}; // u, oo
constexpr MouthShape Neutral {0.48f, 0.9f, 0.45f, 0.1f}; // schwa, er, uh and unknown sounds

struct Entry
{
    const char *mnemonic;
    MouthShape shape;
};

// Mnemonics that the first letter would class wrongly.
constexpr Entry Exact[] = {
    {"tS", Hiss},
    {"dZ", Hiss},
    {"T", TongueOut},
    {"D", TongueOut},
    {"N", Back},
    {"0", RoundOpen},
    {"O", RoundOpen},
    {"O:", RoundOpen},
    {"O@", RoundOpen},
    {"OI", RoundOpen},
    {"o@", RoundOpen},
    {"oU", RoundOpen},
    {"V", Neutral},
    {"3", Neutral},
    {"3:", Neutral},
    {"I", Smile},
    {"I2", Smile},
    {"i@", Smile},
    {"aU", WideOpen},
    {"U", RoundClose},
    {"U@", RoundClose},
    {"A:", WideOpen},
    {"A@", WideOpen},
    {"E", MidOpen},
};

MouthShape byFirstLetter(char c)
{
    switch (c) {
    case 'm':
    case 'b':
    case 'p':
        return Closed;
    case 'f':
    case 'v':
        return LipBite;
    case 't':
    case 'd':
    case 'n':
    case 'l':
    case 'L':
        return TongueUp;
    case 's':
    case 'z':
    case 'S':
    case 'Z':
    case 'c':
    case 'J':
        return Hiss;
    case 'k':
    case 'g':
    case 'h':
    case 'x':
    case 'q':
    case 'G':
    case 'Q':
    case 'X':
    case 'C':
        return Back;
    case 'r':
    case 'R':
        return RoundSmall;
    case 'w':
    case 'W':
        return Pucker;
    case 'j':
        return Glide;
    case 'a':
    case 'A':
        return WideOpen;
    case 'e':
    case 'E':
        return MidOpen;
    case 'i':
    case 'I':
    case 'y':
    case 'Y':
        return Smile;
    case 'o':
    case 'O':
    case '0':
        return RoundOpen;
    case 'u':
    case 'U':
        return RoundClose;
    default:
        return Neutral;
    }
}

} // namespace

MouthShape MouthShapeTable::forPhoneme(const QByteArray &mnemonic)
{
    // Pauses ("_", "_:", "_!") and empty names close the mouth.
    if (mnemonic.isEmpty() || mnemonic.startsWith('_'))
        return MouthShape::rest();
    for (const Entry &entry : Exact) {
        if (mnemonic == entry.mnemonic)
            return entry.shape;
    }
    return byFirstLetter(mnemonic.at(0));
}
