// The project file from memory: the document reads records 1 to 13 and the page
// list; whatever it accepts must survive a write and a second read unchanged.
#include "FuzzInput.h"
#include "ProjectDocument.h"
#include "ProjectReader.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInput::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer file;
    file.setData(FuzzInput::bytes(data, size));
    file.open(QIODevice::ReadOnly);
    ProjectDocument doc;
    if (!doc.read(&file, QStringLiteral("fuzz.Ovd"))) {
        FUZZ_CHECK(doc.errorString().contains(QLatin1String("fuzz.Ovd")));
        return 0;
    }
    FUZZ_CHECK(doc.pages.size() <= ProjectReader::MaxPages);

    // Texts that came from a record fit one, unless the code page cannot map
    // them back; those the writer refuses with a message.
    const auto bytes = doc.encode();
    if (!bytes)
        return 0;
    QBuffer again;
    again.setData(*bytes);
    again.open(QIODevice::ReadOnly);
    ProjectDocument back;
    FUZZ_CHECK(back.read(&again, QStringLiteral("again.Ovd")));
    FUZZ_CHECK(back.title == doc.title && back.secondTitle == doc.secondTitle);
    FUZZ_CHECK(back.welcomePage == doc.welcomePage && back.startVideo == doc.startVideo);
    FUZZ_CHECK(back.music == doc.music && back.backgroundPicture == doc.backgroundPicture);
    FUZZ_CHECK(back.titleColour == doc.titleColour && back.shadowColour == doc.shadowColour);
    FUZZ_CHECK(back.secondTitleColour == doc.secondTitleColour);
    FUZZ_CHECK(back.backgroundColour == doc.backgroundColour);
    FUZZ_CHECK(back.agentFile == doc.agentFile && back.voice == doc.voice);
    FUZZ_CHECK(sameDouble(back.speed, doc.speed));
    FUZZ_CHECK(back.pages == doc.pages);
    return 0;
}
