// The agent file from memory, through the loader both programs use: header,
// range checks, picture extraction and decoding, the outline bound. Then what
// the window computes from a loaded agent, so an overflow there shows too.
//
// The input is compact, or the fuzzer would spend its time on ignored bytes:
// thirty little-endian header values, then the logical bytes after the header
// block. The target lays them out as a real file, one data byte per record.
#include "AgentFormat.h"
#include "AgentLoader.h"
#include "EyeWander.h"
#include "FuzzInput.h"
#include "SkinOutline.h"
#include "Twips.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype HeaderValues = AgentFormat::HeaderRecords * 4;

QByteArray logicalBytes(const QByteArray &input)
{
    if (input.size() < HeaderValues)
        return input; // too short to hold a header
    QByteArray logical(AgentFormat::HeaderBytes, '\0');
    for (int r = 1; r <= AgentFormat::HeaderRecords; ++r)
        for (int b = 0; b < 4; ++b)
            logical[AgentFormat::headerBlockOffset(r, b)] = input[(r - 1) * 4 + b];
    return logical + input.mid(HeaderValues);
}

// Noise in the ignored bytes; the last record ends right after its data byte.
QByteArray fileBytes(const QByteArray &logical)
{
    if (logical.isEmpty())
        return QByteArray();
    QByteArray file((logical.size() - 1) * AgentFormat::RecordSize + 1, '\xA5');
    for (qsizetype i = 0; i < logical.size(); ++i)
        file[i * AgentFormat::RecordSize] = logical[i];
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInput::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = fileBytes(logicalBytes(FuzzInput::bytes(data, size)));
    AgentData agent;
    QString error;
    if (!AgentLoader::load(file, QStringLiteral("fuzz.Agent"), &agent, &error)) {
        FUZZ_CHECK(error.contains(QLatin1String("\"fuzz.Agent\"")));
        return 0;
    }
    const AgentHeader &h = agent.header;
    const QRect mouth
        = Twips::toPixels(QRect(h.record(AgentFormat::MouthLeft), h.record(AgentFormat::MouthTop),
            h.record(AgentFormat::MouthWidth), h.record(AgentFormat::MouthHeight)));
    FUZZ_CHECK(mouth.width() >= 0 && mouth.height() >= 0);
    const QPoint home(h.record(AgentFormat::EyesHomeLeft), h.record(AgentFormat::EyesHomeTop));
    const EyeWander::Limits limits {h.record(AgentFormat::EyesRightLimit),
        h.record(AgentFormat::EyesLeftLimit), h.record(AgentFormat::EyesLowerLimit),
        h.record(AgentFormat::EyesUpperLimit)};
    for (int m = 0; m <= 5; ++m) {
        const QPoint eyes = EyeWander::step(home, m, home, limits);
        Twips::toPixels(eyes.x());
        Twips::toPixels(eyes.y());
    }
    for (const QImage &picture : agent.pictures)
        FUZZ_CHECK(picture.width() <= 4096 && picture.height() <= 4096);
    const QRegion outline = SkinOutline::region(agent.pictures[AgentFormat::Skin]);
    FUZZ_CHECK(outline.rectCount() <= SkinOutline::MaxRectangles);
    return 0;
}
