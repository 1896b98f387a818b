/*
 * Turns the raw header block into thirty integers and judges whether they can be used. Filling the
 * records checks nothing but the block's length, so the range checks have to run before a caller
 * relies on a position, a mouth setting or a picture end. The checks stop at the first bad record
 * and describe it in a phrase without the file's name, which the caller puts into its own message.
 */
#include "AgentHeader.h"

#include "AgentPicture.h"

#include <QCoreApplication>
#include <QtEndian>
#include <limits>

bool AgentHeader::fromBlock(const QByteArray &block, AgentHeader *header)
{
    // The last record starts at 29 * 128 = 3712 and takes four bytes, so a block that passes this
    // test covers every read below.
    if (block.size() < AgentFormat::HeaderBytes)
        return false;
    for (int r = 1; r <= AgentFormat::HeaderRecords; ++r)
        header->setRecord(
            r, qFromLittleEndian<qint32>(block.constData() + AgentFormat::headerBlockOffset(r, 0)));
    return true;
}

qint32 AgentHeader::pictureEnd(int k) const
{
    // Picture k starts one byte after pictureEnd(k - 1), so k = 0 has to give 4000: picture 1 then
    // starts at logical byte 4001. For k = 1 the record is 21, for k = 9 it is 29.
    return k == 0 ? qint32(AgentFormat::HeaderBytes) : record(AgentFormat::FirstPictureEnd + k - 1);
}

bool AgentHeader::mouthSettings(std::array<qint16, 8> *settings, QString *error) const
{
    // Settings are stored as they pass, so after a failure *settings holds the ones before the bad
    // record.
    for (int i = 0; i < 8; ++i) {
        const qint32 value = record(AgentFormat::FirstMouthSetting + i);
        if (value < std::numeric_limits<qint16>::min()
            || value > std::numeric_limits<qint16>::max()) {
            if (error)
                *error = tr("mouth setting %1 (header record %2) is %3, outside -32768 .. 32767")
                             .arg(i + 1)
                             .arg(AgentFormat::FirstMouthSetting + i)
                             .arg(value);
            return false;
        }
        (*settings)[i] = qint16(value);
    }
    return true;
}

bool AgentHeader::checkPlaces(QString *error) const
{
    static const struct
    {
        int record;
        const char *meaning;
    } places[] = {{AgentFormat::EyesHomeLeft, "eyes home left"},
        {AgentFormat::EyesHomeTop, "eyes home top"},
        {AgentFormat::EyesRightLimit, "eyes right limit"},
        {AgentFormat::EyesLeftLimit, "eyes left limit"},
        {AgentFormat::EyesLowerLimit, "eyes lower limit"},
        {AgentFormat::EyesUpperLimit, "eyes upper limit"}, {AgentFormat::MouthLeft, "mouth left"},
        {AgentFormat::MouthTop, "mouth top"}, {AgentFormat::MouthWidth, "mouth width"},
        {AgentFormat::MouthHeight, "mouth height"}, {AgentFormat::FaceLeft, "face left"},
        {AgentFormat::FaceTop, "face top"}};
    for (const auto &place : places) {
        const bool size
            = place.record == AgentFormat::MouthWidth || place.record == AgentFormat::MouthHeight;
        // A position may be negative, a width or height may not: -15 passes as mouth left but
        // fails as mouth width.
        const qint32 least = size ? 0 : -MaxTwips;
        const qint32 value = record(place.record);
        if (value >= least && value <= MaxTwips)
            continue;
        if (error)
            *error = tr("header record %1 (%2) is %3, outside %4 .. %5")
                         .arg(place.record)
                         .arg(tr(place.meaning))
                         .arg(value)
                         .arg(least)
                         .arg(MaxTwips);
        return false;
    }
    return true;
}

bool AgentHeader::checkPictureEnds(qint64 logicalSize, QString *error) const
{
    for (int k = 1; k <= AgentFormat::Pictures; ++k) {
        const qint32 end = pictureEnd(k);
        QString fault;
        if (end < 0)
            fault = tr("picture %1 (%2) ends at %3, a negative position");
        else if (end > logicalSize)
            fault = tr("picture %1 (%2) ends at data byte %3, but the file holds only %4");
        if (fault.isEmpty()) {
            // The difference is taken in 64 bits from the previous end, already checked in the
            // pass before. Ends need not rise: an end at or before the previous one gives zero or
            // a negative count, which passes here and later extracts as an empty range, hence an
            // empty picture.
            const qint64 bytes = qint64(end) - pictureEnd(k - 1);
            if (bytes <= AgentPicture::MaxBytes)
                continue;
            if (error)
                *error = tr("picture %1 (%2) claims %3 bytes, more than a picture of "
                            "%4 x %4 pixels can take")
                             .arg(k)
                             .arg(tr(AgentFormat::pictureRole(k)))
                             .arg(bytes)
                             .arg(AgentPicture::MaxSide);
            return false;
        }
        if (error) {
            *error = fault.arg(k).arg(tr(AgentFormat::pictureRole(k))).arg(end);
            // Only the text about the file's size has a %4 to fill; the one about a negative
            // position is complete after three arguments.
            if (end > logicalSize)
                *error = error->arg(logicalSize);
        }
        return false;
    }
    return true;
}
