#pragma once

#include <QStringList>
#include <optional>

// The player's command line for exporting the show as a web page:
//   --export-web FOLDER PROJECT
namespace WebCommandLine {

constexpr char Option[] = "--export-web";
// The lines --help gives of it.
const char *usage();

struct Names
{
    QString folder;
    QString project;
};
// The folder and the project the arguments (after the program's name) give,
// the option anywhere among them; nothing, with *error, when they give other.
std::optional<Names> parse(const QStringList &arguments, QString *error);

// Whether the arguments (after the program's name) ask for a web page.
bool asksForWebPage(const QStringList &arguments);

} // namespace WebCommandLine
