/*
 * Reads the arguments that ask for a video and words the texts shown around making one.
 * asksForVideo() decides whether the command line is about a video at all, and parse() then checks
 * it strictly, stopping at the first mistake with a message in *error. The two know the same
 * option names, so a new option has to be added to both, and to help().
 */
#include "VideoCommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The context of this file's messages for translators.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(VideoCommandLine)
};

} // namespace

namespace VideoCommandLine {

// Only what stands before a "--" is looked at; without one, indexOf() gives -1 and mid() takes the
// whole list.
bool asksForVideo(const QStringList &arguments)
{
    // A video's own option asks for a video too, and is told what else it
    // takes; a project file named like the options is the player's, as any other.
    const QStringList options = arguments.mid(0, arguments.indexOf(QStringLiteral("--")));
    const bool asked = options.contains(QLatin1String(Option))
        || std::any_of(options.begin(), options.end(), [](const QString &a) {
               for (const char *own : {"--size", "--quality", "--captions"}) {
                   if (a == QLatin1String(own) || a.startsWith(QLatin1String(own) + u'='))
                       return true;
               }
               return false;
           });
    // The arguments are joined with spaces as one file name, so an existing file called "--size
    // big" is not taken for an option even when it arrives as two arguments.
    return asked && !QFileInfo::exists(arguments.join(u' '));
}

// Goes through the arguments once. Options and names may be mixed in any order, an option given
// twice keeps its last value, and one not given leaves what Settings starts with.
std::optional<VideoExport::Settings> parse(const QStringList &arguments, QString *error)
{
    VideoExport::Settings settings;
    QStringList names;
    bool option = false;
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // A single dash does not make an option: "-a" is a name, as is anything after "--".
        if (!options || !a.startsWith(u"--")) {
            names << a;
            continue;
        }
        if (a == u"--") {
            options = false;
            continue;
        }
        // The option takes no value of its own. The two names are counted at the end, so they need
        // not follow it directly.
        if (a == QLatin1String(Option)) {
            option = true;
            continue;
        }
        if (a == u"--size" || a.startsWith(QStringLiteral("--size="))) {
            // The value is the next argument or what follows the "=", "--size=" being 7 characters
            // long. When "--size" comes last, value() gives an empty string, which does not match
            // the form and is refused below.
            const QString value = a == u"--size" ? arguments.value(++i) : a.mid(7);
            static const QRegularExpression form(QStringLiteral("^(\\d+)[xX](\\d+)$"));
            const auto m = form.match(value);
            if (!m.hasMatch()) {
                *error
                    = Messages::tr("The frame size \"%1\" is not of the form WIDTHxHEIGHT, such as "
                                   "1280x720.")
                          .arg(value);
                return std::nullopt;
            }
            bool wide = false;
            bool high = false;
            const int width = m.captured(1).toInt(&wide);
            const int height = m.captured(2).toInt(&high);
            // toInt() fails on digits that do not fit an int, such as 99999999999, so such a
            // number is reported as too large as well.
            if (!wide || !high || width > VideoExport::LargestSize.width()
                || height > VideoExport::LargestSize.height()) {
                *error
                    = Messages::tr("The frame size \"%1\" is too large: a video is at most %2x%3.")
                          .arg(value)
                          .arg(VideoExport::LargestSize.width())
                          .arg(VideoExport::LargestSize.height());
                return std::nullopt;
            }
            settings.size = QSize(width, height);
            continue;
        }
        if (a == u"--quality" || a.startsWith(QStringLiteral("--quality="))) {
            const QString value = a == u"--quality" ? arguments.value(++i) : a.mid(10);
            const auto quality = VideoFormat::qualityNamed(value);
            if (!quality) {
                *error = Messages::tr("The quality \"%1\" is not one of small, standard and high.")
                             .arg(value);
                return std::nullopt;
            }
            settings.quality = *quality;
            continue;
        }
        if (a == u"--captions" || a.startsWith(QStringLiteral("--captions="))) {
            // Here too a missing value arrives as an empty string, and it is refused as neither
            // word.
            const QString value = a == u"--captions" ? arguments.value(++i) : a.mid(11);
            if (value != u"file" && value != u"burn") {
                *error
                    = Messages::tr("The captions \"%1\" are neither file (a WebVTT file beside the "
                                   "video) nor burn (drawn into the pictures).")
                          .arg(value);
                return std::nullopt;
            }
            settings.captions
                = value == u"burn" ? VideoExport::Captions::Burn : VideoExport::Captions::File;
            continue;
        }
        *error = a.startsWith(u"--export-web")
            ? Messages::tr(
                "A web page and a video are made one at a time: give either --export-web or "
                "%1.")
                  .arg(QLatin1String(Option))
            : Messages::tr("The option \"%1\" is not known with %2.").arg(a, QLatin1String(Option));
        return std::nullopt;
    }
    // Reached when every argument was understood. The same message serves a lone "--size 640x480"
    // without the main option and a wrong number of names.
    if (!option || names.size() != 2) {
        *error = Messages::tr(
            "Making a video takes the video's name and the project's: %1 OUT PROJECT.")
                     .arg(QLatin1String(Option));
        return std::nullopt;
    }
    // The order is fixed, the video first and the project second; swapped names are not noticed
    // here.
    settings.output = names[0];
    settings.project = names[1];
    return settings;
}

QString lengthText(qint64 ms)
{
    // Rounded before it is split, so that the carry reaches every part: 6499 ms gives 6 seconds
    // and 6500 gives 7, while 3599500 ms becomes 3600 seconds and reads "1:00:00". A negative
    // length counts as 0.
    const qint64 seconds = (std::max<qint64>(ms, 0) + 500) / 1000;
    const QString minutesAndSeconds
        = QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    // The minutes get their leading zero only here, by padding to five characters: 3723 seconds
    // give "2:03", then "02:03", and at last "1:02:03".
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds, 5, QLatin1Char('0'));
}

QString madeLine(const QString &video, qint64 ms)
{
    // Both values go into one arg() call, so a "%2" in the video's name is left as it is.
    return Messages::tr("The video \"%1\" is made, %2 long.").arg(video, lengthText(ms));
}

QString help()
{
    // The defaults in brackets are plain text, not taken from Settings, so a changed default has
    // to be changed here too.
    return Messages::tr(
        "      --export-video OUT PROJECT\n"
        "                 make the show into a video file OUT and end: the start\n"
        "                 video, then each page read aloud by the agent, with the\n"
        "                 music; OUT ending in .webm gives WebM (VP9, Opus), .mp4\n"
        "                 gives MP4 (H.264, AAC). No window is shown.\n"
        "      --size WxH the video's frame size with --export-video (1280x720)\n"
        "      --quality small|standard|high\n"
        "                 how many bits the video takes (standard): small, about a\n"
        "                 third of standard, is for uploading; high, for large screens\n"
        "      --captions file|burn\n"
        "                 each sentence read as a caption: in a WebVTT file beside the\n"
        "                 video, OUT with .vtt for its extension (file), or drawn into\n"
        "                 the pictures (burn)\n");
}

} // namespace VideoCommandLine
