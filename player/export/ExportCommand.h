#pragma once

#include <QCoreApplication>
#include <QString>

// The player's exports from the command line, with no window shown:
//   orvaplay --export-video OUT PROJECT [--size WxH] [--quality Q] [--captions file|burn]
//   orvaplay --export-web FOLDER PROJECT
// Both the same way: a command line that is not of these forms is told, with
// a pointer to --help, and ends with 2; Ctrl+C, SIGTERM (the player's Cancel)
// and SIGHUP stop the export at once, leaving nothing behind; how far it is,
// its warnings and its error go to standard error as ExportLine says; an
// export that fails or is stopped ends with 1, one that is made with 0.
class ExportCommand
{
    Q_DECLARE_TR_FUNCTIONS(ExportCommand)
public:
    // Whether the command line asks for an export.
    static bool matches(int argc, char *argv[]);
    // Runs it, before any application object exists; the program's exit status.
    static int run(int argc, char *argv[]);
    // The lines --help gives of both.
    static QString help();
};
