#pragma once

#include <QByteArray>

#include <vector>

// 16-bit mono PCM in a RIFF/WAVE container, the format every sound player reads.
namespace WaveFile {

QByteArray pcm16Mono(const std::vector<float> &samples, int rate);

} // namespace WaveFile
