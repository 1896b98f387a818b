#pragma once

#include "FixtureFile.h"
#include "NarrationFiles.h"
#include "NarrationTimeline.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <vector>

// Recorded narrations for tests: a WAVE file of known samples beside a page,
// and the timeline that may be kept beside it.
namespace NarrationFixture {

// A 16-bit mono WAVE file of the samples.
inline QByteArray wav(const std::vector<qint16> &samples, int rate)
{
    QByteArray out("RIFF");
    const auto put32 = [&out](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    const auto put16 = [&out](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    const quint32 bytes = quint32(samples.size() * 2);
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(rate));
    put32(quint32(rate * 2));
    put16(2);
    put16(16);
    out += "data";
    put32(bytes);
    out.append(reinterpret_cast<const char *>(samples.data()), qsizetype(bytes));
    return out;
}

// A tone heard in bursts: `onMs` of it, then `offMs` of silence, for `totalMs`.
inline std::vector<qint16> bursts(double hz, int rate, int onMs, int offMs, int totalMs)
{
    std::vector<qint16> out(size_t(qint64(totalMs) * rate / 1000));
    for (size_t i = 0; i < out.size(); ++i) {
        const qint64 ms = qint64(i) * 1000 / rate;
        if (ms % (onMs + offMs) < onMs)
            out[i] = qint16(9000 * std::sin(2 * M_PI * hz * double(i) / rate));
    }
    return out;
}

// The tone's bursts as a timeline for text: one word of it per burst, in
// turn, the mouth open through each burst.
inline NarrationTimeline burstTimeline(
    const QString &text, const QList<std::pair<int, int>> &words, int onMs, int offMs, int totalMs)
{
    NarrationTimeline t;
    t.setText(text);
    t.setMethod(QStringLiteral("speech"));
    t.setDurationMs(totalMs);
    qint64 ms = 0;
    for (const auto &[start, length] : words) {
        t.addWord({ms, ms + onMs, start, length, 0, text.size()});
        ms += onMs + offMs;
    }
    for (qint64 at = 0; at < totalMs; at += onMs + offMs) {
        t.addMark(at, {0.8f, 1.0f, 0.2f, 0.0f});
        t.addMark(at + onMs, MouthShape::rest());
    }
    return t;
}

// Writes the narration of the page at pagePath as a WAVE file, and the
// timeline beside it when one is given; the narration's path.
inline QString write(const QString &pagePath, const std::vector<qint16> &samples, int rate,
    const NarrationTimeline *kept = nullptr)
{
    const QString path = NarrationFiles::pathFor(pagePath, QStringLiteral("wav"));
    writeFixtureFile(path, wav(samples, rate));
    if (kept && !kept->save(NarrationFiles::wordsPath(path), nullptr))
        qFatal("cannot write the fixture's timeline beside %s", qPrintable(path));
    return path;
}

} // namespace NarrationFixture
