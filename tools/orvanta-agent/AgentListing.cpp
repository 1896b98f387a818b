/*
 * Prints a readable report of an agent file and judges whether it is intact. list() first reads
 * the header block, without which nothing else can be found, then prints the header records and
 * uses the picture ends among them to locate, read and decode each picture. Damage found after the
 * header is written into the report and remembered in one flag, which becomes the result. The text
 * goes to the caller's stream, error messages included.
 */
#include "AgentListing.h"

#include "AgentFileReader.h"
#include "AgentFormat.h"
#include "AgentHeader.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

namespace {

// In record order and indexed by r - 1; moving an entry would label the wrong value.
const char *const RecordNames[30] = {
    "eyes home left",
    "eyes home top",
    "eyes right limit",
    "eyes left limit",
    "eyes lower limit",
    "eyes upper limit",
    "mouth left",
    "mouth top",
    "mouth width",
    "mouth height",
    "mouth setting 1",
    "mouth setting 2",
    "mouth setting 3",
    "mouth setting 4",
    "mouth setting 5",
    "mouth setting 6",
    "mouth setting 7",
    "mouth setting 8",
    "face left",
    "face top",
    "end of picture 1",
    "end of picture 2",
    "end of picture 3",
    "end of picture 4",
    "end of picture 5",
    "end of picture 6",
    "end of picture 7",
    "end of picture 8",
    "end of picture 9",
    "eyes wander",
};

// Indexed by picture number, with slot 0 unused.
const char *const Shown[10] = {nullptr, "neutral face", "expression, actions 151..210",
    "expression, actions 101..150", "expression, actions 61..100", "expression, actions 31..60",
    "expression, actions 11..30", "expression, actions 1..10", "skin", "eyes"};

} // namespace

bool AgentListing::list(const QString &agentFile, QTextStream &out)
{
    const qint64 size = AgentFileReader::logicalSize(agentFile);
    out << QDir::toNativeSeparators(agentFile) << '\n';
    QByteArray block;
    QString error;
    // The only failure that ends the listing early. Positions count from 1 and both ends are
    // included, so this asks for exactly HeaderBytes bytes.
    if (!AgentFileReader::read(agentFile, 1, AgentFormat::HeaderBytes, &block, &error)) {
        out << "  " << error << '\n';
        return false;
    }
    out << "  " << QFileInfo(agentFile).size() << " bytes on disk, " << size << " data bytes\n\n";
    AgentHeader header;
    AgentHeader::fromBlock(block, &header);
    // Cleared by any damage below and never set again, so one bad picture makes the whole result
    // false while the others are still listed.
    bool sound = true;

    out << "Header records\n";
    for (int r = 1; r <= AgentFormat::HeaderRecords; ++r) {
        const qint32 value = header.record(r);
        // A field width stays in force on a QTextStream until it is changed, so it goes back to 0
        // before each separator; otherwise the spaces would be padded as well.
        out << qSetFieldWidth(4) << Qt::right << r << qSetFieldWidth(0) << "  "
            << qSetFieldWidth(20) << Qt::left << RecordNames[r - 1] << qSetFieldWidth(0)
            << qSetFieldWidth(11) << Qt::right << value << qSetFieldWidth(0);
        // These records are positions and sizes, at 15 twips to the pixel: 675 shows as 45 px.
        // Dividing by 15.0 keeps fractions visible, so 100 does not pass for a whole number of
        // pixels.
        if (r <= 10 || r == 19 || r == 20)
            out << "  twips (" << value / 15.0 << " px)";
        if (r == AgentFormat::EyesWander)
            out << (header.eyesWander() ? "  the eyes wander" : "  the eyes keep still");
        out << '\n';
    }
    std::array<qint16, 8> settings {};
    if (!header.mouthSettings(&settings, &error)) {
        out << "  damaged: " << error << '\n';
        sound = false;
    }

    out << "\nPictures\n";
    for (int k = 1; k <= AgentFormat::Pictures; ++k) {
        // A picture starts one byte after the previous one ends. Widened before adding, because an
        // end of 2147483647 in a damaged header would overflow 32 bits.
        const qint64 first = qint64(header.pictureEnd(k - 1)) + 1;
        const qint64 last = header.pictureEnd(k);
        out << qSetFieldWidth(4) << Qt::right << k << qSetFieldWidth(0) << "  "
            << qSetFieldWidth(30) << Qt::left << Shown[k] << qSetFieldWidth(0);
        // Checked before reading, since the ends come from the file and may hold anything.
        if (last < 0 || last > size) {
            out << "damaged: ends at " << last << ", outside the " << size << " data bytes\n";
            sound = false;
            continue;
        }
        // An empty picture is not damage. If pictures 2 and 3 both end at 5000, picture 3 would
        // run from 5001 to 5000 and is listed as empty.
        if (first == 0 || last == 0 || first >= last) {
            out << "empty\n";
            continue;
        }
        QByteArray bytes;
        if (!AgentFileReader::read(agentFile, first, last, &bytes, &error)) {
            out << "damaged: " << error << '\n';
            sound = false;
            continue;
        }
        out << first << " .. " << last << "  " << bytes.size() << " bytes  ";
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // Asked while the buffer still stands at its start, before read() consumes the data. The
        // reader opens the buffer itself.
        const QByteArray format = reader.format();
        QImage image;
        if (reader.read(&image))
            out << format.toUpper() << ' ' << image.width() << " x " << image.height()
                << (image.hasAlphaChannel() ? " with alpha" : "");
        else {
            out << "damaged: no picture that can be read";
            sound = false;
        }
        // The skin's top-left pixel defines its transparent colour, which is why
        // PictureSource::load insists on that pixel. The null test covers a skin that failed to
        // decode just above.
        if (k == AgentFormat::Skin && !image.isNull())
            out << ", transparent colour " << QColor(image.pixel(0, 0)).name();
        out << '\n';
    }
    return sound;
}
