// Agent benchmarks, each against the least work that reaches the same data:
//   LoadAgent of Orvi vs. one pass that reads Orvi.Agent's data plus decoding its
//   nine pictures from memory;
//   the outline scan of a 1000 x 1000 skin vs. a loop that reads every pixel.
#include "AgentFormat.h"
#include "AgentHeader.h"
#include "AppFolder.h"
#include "FrmAgent.h"
#include "SkinOutline.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString agentPath()
{
    return AppFolder::path() + QStringLiteral("Orvi.Agent");
}

void LoadAgent(benchmark::State &state)
{
    FrmAgent window;
    QString error;
    for (auto _ : state) {
        if (!window.LoadAgent(QStringLiteral("Orvi.Agent"), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}

// The least a reader of this format must do: one sequential pass over the file
// that keeps the data byte of every record, then the nine pictures decoded from
// that memory. No temporary file, no window.
void ReadFileAndDecode(benchmark::State &state)
{
    QByteArray buffer(1 << 20, '\0');
    for (auto _ : state) {
        QFile file(agentPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            state.SkipWithError("Orvi.Agent cannot be opened");
            break;
        }
        QByteArray logical(AgentFormat::logicalSize(file.size()), '\0');
        char *out = logical.data();
        qint64 n;
        while ((n = file.read(buffer.data(), buffer.size())) > 0) {
            for (qint64 i = 0; i < n; i += AgentFormat::RecordSize)
                *out++ = buffer[i];
        }
        AgentHeader header;
        AgentHeader::fromBlock(logical, &header);
        for (int k = 1; k <= 9; ++k) {
            const qint32 first = header.pictureEnd(k - 1);
            QImage image;
            image.loadFromData(QByteArrayView(logical).sliced(first, header.pictureEnd(k) - first));
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

// Rows of dots of changing width: about 60 runs a row, and no two rows alike
// within a dot, so the rectangles do not collapse into a few bands.
QImage dottedSkin()
{
    QImage skin(1000, 1000, QImage::Format_RGB32);
    skin.fill(QColor(255, 0, 255));
    QPainter painter(&skin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 140));
    for (int y = 8; y < 1000; y += 16)
        for (int x = 8 + (y / 16 % 2) * 8; x < 1000; x += 16)
            painter.drawEllipse(QPoint(x, y), 6, 6);
    painter.setBrush(QColor(240, 200, 160));
    painter.drawEllipse(QPoint(500, 500), 300, 380);
    return skin;
}

void MakeRegion(benchmark::State &state)
{
    const QImage skin = dottedSkin();
    for (auto _ : state) {
        const QRegion outline = SkinOutline::region(skin);
        benchmark::DoNotOptimize(outline.rectCount());
    }
}

void ReadEveryPixel(benchmark::State &state)
{
    const QImage skin = dottedSkin();
    for (auto _ : state) {
        const quint32 key = reinterpret_cast<const quint32 *>(skin.constScanLine(0))[0];
        const int width = skin.width();
        const int height = skin.height();
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            const quint32 *row = reinterpret_cast<const quint32 *>(skin.constScanLine(y));
            for (int x = 0; x < width; ++x)
                differing += row[x] != key;
        }
        benchmark::DoNotOptimize(differing);
    }
}

} // namespace

BENCHMARK(LoadAgent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadFileAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MakeRegion)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ReadEveryPixel)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char *argv[])
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ORVANTA_APP_DIR"))
        AppFolder::setPathForTesting(qEnvironmentVariable("ORVANTA_APP_DIR"));
    fprintf(stderr, "dotted skin: %d rectangles\n", SkinOutline::region(dottedSkin()).rectCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
