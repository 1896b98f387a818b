#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Narrations made here whose word times are known: espeak-ng in a voice,
// pitch and speed other than the page's, and flite, a synthesiser of its
// own, with a room's echo and some noise laid over them.
namespace NarrationSamples {

struct Word
{
    qsizetype start; // QChar place in the text
    qint64 ms;
};

struct Narration
{
    QString name;
    QString text;
    std::vector<qint16> clean; // 16 kHz mono
    std::vector<qint16> heard; // with echo and noise
    std::vector<Word> words;
};

QStringList englishTexts();
QStringList frenchTexts();

// espeak-ng with a voice identifier such as "gmw/en-US+f3" at a rate.
Narration espeak(const QString &name, const QString &text, const QByteArray &voice, int rate);
// flite's voice (slt, rms, awb); empty when flite is not installed.
Narration flite(const QString &name, const QString &text, const QString &voice);

} // namespace NarrationSamples
