#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

// "orvanta --from-pdf DECK PROJECT": a whole project made from a PDF deck, one
// slide page per page of the deck, with the settings a new project starts
// with, built as step 4 builds it. No window shows, so it runs beside an
// open Orvanta too; progress goes to standard error.
class FromPdfCommand
{
    Q_DECLARE_TR_FUNCTIONS(FromPdfCommand)

public:
    static constexpr char Option[] = "--from-pdf";

    struct Settings
    {
        QString deck;
        QString project;
        QString title;
        QString agent;
        QString password;
        int voice = 0; // 0: the default voice
    };

    // The lines --help gives of it.
    static const char *usage();
    static bool matches(int argc, char *argv[]);
    // The settings, or nothing with *error saying what is wrong.
    static std::optional<Settings> parse(const QStringList &arguments, QString *error);
    // Runs it, before any application object exists; the program's exit status.
    static int run(int argc, char *argv[]);
};
