#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Finds when each word of a known English text is said in a recording, with
// pocketsphinx held to a grammar of exactly those words in that order (forced
// alignment). A word its dictionary lacks is given the sounds espeak-ng would
// make of it, in pocketsphinx's phone set.
class SphinxAlignment
{
public:
    struct Span
    {
        qint64 ms = -1; // -1: the word could not be placed
        qint64 endMs = -1;
    };

    // Whether the US English model is installed.
    static bool isAvailable();

    // espeak-ng phoneme mnemonics ("D", "@2", "aI") to pocketsphinx's phones
    // ("DH AH AY"); sounds without a counterpart are left out.
    static QByteArray phonesOf(const std::vector<QByteArray> &espeakPhonemes);

    // The word as the dictionary spells its entries: lower case letters and
    // apostrophes only; empty when nothing of it is left.
    static QByteArray dictionaryForm(const QString &word);

    // `words[i]` is said in the recording (16 kHz mono) before `words[i + 1]`;
    // `pronunciations[i]` is used when the dictionary lacks the word (empty:
    // the word is left out of the grammar and comes back unplaced). Returns
    // one span per word, or an empty list when the recording could not be
    // brought to the end of the text.
    static std::vector<Span> align(const std::vector<QByteArray> &words,
        const std::vector<QByteArray> &pronunciations, const std::vector<qint16> &samples,
        QString *error);
};
