#pragma once

#include <QStringList>
#include <optional>

// "orvaplay --export-web FOLDER PROJECT": the show exported as a web page from
// the command line, with no window shown and its progress on standard error.
namespace WebExportCommand {

constexpr char Option[] = "--export-web";
// The lines --help gives of it.
const char *usage();

struct Names
{
    QString folder;
    QString project;
    // Where the project stands among the arguments, for its bytes.
    int projectArgument = 0;
};
// The folder and the project the arguments (after the program's name) give,
// the option anywhere among them; nothing, with *error, when they give other.
std::optional<Names> parse(const QStringList &arguments, QString *error);

// Whether the command line asks for it.
bool matches(int argc, char *argv[]);
// Runs it, before any application object exists; the program's exit status.
int run(int argc, char *argv[]);

} // namespace WebExportCommand
