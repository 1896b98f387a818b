/*
 * Recognises a web export among the player's arguments and takes the folder and the project from
 * them. asksForWebPage() only answers yes or no, while parse() checks every argument and words the
 * error. For both, "--" ends the options.
 */
#include "WebCommandLine.h"

#include <QFileInfo>

namespace WebCommandLine {

const char *usage()
{
    return "      --export-web FOLDER PROJECT\n"
           "                 write the show as a web page: FOLDER/index.html and what it\n"
           "                 needs beside it, which play in any current browser from the\n"
           "                 disk; FOLDER must be new, empty or an earlier export\n";
}

// Without a "--", indexOf() gives -1 and mid() then takes the whole list. The arguments are joined
// with spaces for the file check, so an unquoted name such as "--export-web notes" is still found
// as one file.
bool asksForWebPage(const QStringList &arguments)
{
    // A project file named like the option is the player's, as any other.
    return arguments.mid(0, arguments.indexOf(QStringLiteral("--"))).contains(QLatin1String(Option))
        && !QFileInfo::exists(arguments.join(u' '));
}

std::optional<Names> parse(const QStringList &arguments, QString *error)
{
    QStringList names;
    bool options = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (options && a == u"--") {
            options = false;
        } else if (options && a == QLatin1String(Option)) {
            continue;
        } else if (options && a.startsWith(u"--")) {
            // Cut at "=", so "--size=3" is reported as "--size".
            const QString name = a.section(u'=', 0, 0);
            *error = name == u"--export-video"
                ? QStringLiteral("A web page and a video are made one at a time: give either "
                                 "--export-web or --export-video.")
                : QStringLiteral("The option \"%1\" is not known with %2.")
                      .arg(name, QLatin1String(Option));
            return std::nullopt;
        } else {
            // After the first "--" everything lands here, even a second "--" or a folder named
            // "--out".
            names << a;
        }
    }
    if (names.size() != 2) {
        *error = QStringLiteral("--export-web needs a folder and a project, %1 given: "
                                "orvaplay --export-web FOLDER PROJECT")
                     .arg(names.size() < 2 ? QStringLiteral("only %1").arg(names.size())
                                           : QString::number(names.size()));
        return std::nullopt;
    }
    return Names {names[0], names[1]};
}

} // namespace WebCommandLine
