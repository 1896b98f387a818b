#pragma once

#include <QByteArray>

// A short, gentle tune as a 16-bit mono WAV file, synthesised by us.
namespace DemoMusic {
QByteArray wav();
}
