#pragma once

// "orvaplay --export-web FOLDER PROJECT": the show exported as a web page from
// the command line, with no window shown and its progress on standard error.
namespace WebExportCommand {

constexpr char Option[] = "--export-web";
// The lines --help gives of it.
const char *usage();

// Whether the command line asks for it.
bool matches(int argc, char *argv[]);
// Runs it, before any application object exists; the program's exit status.
int run(int argc, char *argv[]);

} // namespace WebExportCommand
