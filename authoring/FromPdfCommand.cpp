/*
 * Turns a PDF deck into a finished project from the command line, without a window. run() parses
 * the arguments, checks folder, agent and voice before the long work starts, has the slides drawn
 * into a temporary folder, fills a project document and builds the project from both. A stop
 * signal sets a flag that the import's progress callback reads. The exit status is 0 for a project
 * made, 2 for wrong arguments and 1 for other failures.
 */
#include "FromPdfCommand.h"

#include "AppFolder.h"
#include "DeckImport.h"
#include "ProjectBuild.h"
#include "ProjectDefaults.h"
#include "ProjectDocument.h"
#include "SpeechEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Written by the signal handler and read by the import's progress callback; this is the type the C
// and C++ standards provide for that.
volatile std::sig_atomic_t stopAsked = 0;

// Does nothing but set the flag, because little else is allowed inside a signal handler. The
// import learns of it at its next progress call.
void askToStop(int)
{
    stopAsked = 1;
}

void say(const QString &line)
{
    // The line goes through "%s" because progress lines contain percent signs, which would be
    // taken as format directives.
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

int fail(const QString &message)
{
    say(QStringLiteral("orvanta: ") + message);
    return 1;
}

// The agent named, with or without ".Agent", in any case; the first one when none is named.
QString findAgent(const QString &wanted, QString *error)
{
    // Sorted by name without regard to case, so the agent taken by default does not depend on the
    // order in which the folder lists its files.
    const QStringList agents
        = QDir(AppFolder::path())
              .entryList({QStringLiteral("*.Agent")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (agents.isEmpty()) {
        *error = FromPdfCommand::tr("No agent is installed in %1.")
                     .arg(QDir::toNativeSeparators(AppFolder::path()));
        return QString();
    }
    if (wanted.isEmpty())
        return agents.constFirst();
    // Both forms are compared: "anna" and "ANNA.AGENT" each find Anna.Agent. The name returned is
    // the one on disk, not the one typed.
    for (const QString &agent : agents) {
        if (agent.compare(wanted, Qt::CaseInsensitive) == 0
            || QFileInfo(agent).completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0)
            return agent;
    }
    *error = FromPdfCommand::tr("There is no agent \"%1\"; the agents are: %2.")
                 .arg(wanted, agents.join(QStringLiteral(", ")));
    return QString();
}

} // namespace

const char *FromPdfCommand::usage()
{
    return "       orvanta --from-pdf DECK PROJECT [--title TEXT] [--voice N] [--agent NAME]\n"
           "                          [--password PASSWORD]\n";
}

// Looks at the first argument alone, on the raw argv, since no application object exists yet.
bool FromPdfCommand::matches(int argc, char *argv[])
{
    return argc > 1 && std::strcmp(argv[1], Option) == 0;
}

// Sorts the arguments into options with a value and plain words, in any order. The first plain
// word is the deck, the second the project.
std::optional<FromPdfCommand::Settings> FromPdfCommand::parse(
    const QStringList &arguments, QString *error)
{
    Settings settings;
    QStringList plain;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (!name.startsWith(QLatin1String("--")) || name == QLatin1String(Option)) {
            if (name != QLatin1String(Option))
                plain.append(name);
            continue;
        }
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        // Splits at the first equals sign, so --title=A=B gives the name --title and the value
        // A=B.
        if (equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, even with leading
            // dashes; moving i on keeps it from being read again as an option or a path.
            value = arguments.at(++i);
        } else {
            *error = tr("%1 needs a value.").arg(name);
            return std::nullopt;
        }
        if (name == QLatin1String("--title")) {
            settings.title = value;
        } else if (name == QLatin1String("--agent")) {
            settings.agent = value;
        } else if (name == QLatin1String("--password")) {
            settings.password = value;
        } else if (name == QLatin1String("--voice")) {
            bool number = false;
            settings.voice = value.toInt(&number);
            // Refusing numbers below 1 keeps 0 free as the mark for "no voice given", which run()
            // replaces with the default voice.
            if (!number || settings.voice < 1) {
                *error = tr("--voice takes a voice's number, counting from 1: \"%1\".").arg(value);
                return std::nullopt;
            }
        } else {
            *error = tr("unknown option %1.").arg(name);
            return std::nullopt;
        }
    }
    if (plain.size() != 2) {
        *error = tr("--from-pdf needs a deck and a project file: "
                    "orvanta --from-pdf DECK PROJECT.");
        return std::nullopt;
    }
    settings.deck = plain.at(0);
    settings.project = plain.at(1);
    return settings;
}

int FromPdfCommand::run(int argc, char *argv[])
{
    QStringList arguments;
    // Starts at 2: argv[0] is the program and argv[1] the option that matches() has already
    // recognised.
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const std::optional<Settings> settings = parse(arguments, &error);
    if (!settings) {
        say(QStringLiteral("orvanta: ") + error
            + QStringLiteral("\nTry 'orvanta --help' for more information."));
        return 2;
    }
    // Text is measured and pages drawn without a window, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // With a count of 1, Qt sees just the program name and leaves this command's options alone.
    // QGuiApplication keeps a reference to the count, so the variable must live as long as app.
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orvanta"));
    QGuiApplication::setOrganizationName(QStringLiteral("Orvanta"));

    if (!QFileInfo(settings->deck).isFile())
        return fail(
            tr("The deck \"%1\" does not exist.").arg(QDir::toNativeSeparators(settings->deck)));
    QString project = QFileInfo(settings->project).absoluteFilePath();
    // As the save dialog does: a name without an extension would lose a letter of its data folder.
    if (QFileInfo(project).suffix().isEmpty())
        project += QStringLiteral(".Ovd");
    // The same place serves the folder checks here and the build at the end, so what was checked
    // is what gets written to.
    const ProjectBuild::Place place = ProjectBuild::placeOf(project);
    if (QDir(place.targetFolder) == QDir(AppFolder::path()))
        return fail(tr("A project cannot be made in the application folder %1.")
                        .arg(QDir::toNativeSeparators(AppFolder::path())));
    if (!QFileInfo(place.targetFolder).isDir())
        return fail(tr("The folder \"%1\" does not exist.")
                        .arg(QDir::toNativeSeparators(place.targetFolder)));

    ProjectDocument document;
    ProjectDefaults::apply(document);
    document.agentFile = findAgent(settings->agent, &error);
    if (document.agentFile.isEmpty())
        return fail(error);
    const VoiceCatalog &voices = SpeechEngine::instance().voices();
    const int voice = settings->voice > 0 ? settings->voice : voices.defaultNumber();
    // The default number goes through this check too, so a machine without voices ends here with
    // its own message.
    if (!voices.contains(voice))
        return fail(voices.count() == 0
                ? tr("No voice is installed: espeak-ng-data is missing.")
                : tr("There is no voice %1: the voices are numbered 1 to %2.")
                      .arg(voice)
                      .arg(voices.count()));
    document.voice = QString::number(voice);

    // The folder is deleted when this object goes out of scope. It must outlive build.run(), which
    // takes the slides' paths as its sources.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(tr("No folder for the slides could be made: %1.").arg(scratch.errorString()));
    // Until here a signal ends the process at once. From here it just sets the flag, so run() can
    // return normally and the temporary folder is removed.
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
    DeckImport importer;
    importer.password = settings->password;
    // -1 is no possible percentage, so the first report is shown even at 0 %.
    int shownPercent = -1;
    importer.onProgress = [&shownPercent](int done, int total) {
        // The import fills the first 90 % of the progress. Division rounds down and a line is
        // printed when the number changes: with 900 slides, slides 10 to 19 all give 1 and print
        // one line.
        const int percent = 90 * done / total;
        if (percent != shownPercent) {
            shownPercent = percent;
            say(tr("%1 % slide %2 of %3").arg(percent, 3).arg(done).arg(total));
        }
        // true lets the import go on; false asks it to stop.
        return stopAsked == 0;
    };
    switch (importer.run(settings->deck, scratch.filePath(QStringLiteral("slides")), &error)) {
    case DeckImport::Status::Done:
        break;
    case DeckImport::Status::NeedsPassword:
        return fail(error + u' ' + tr("Give it with --password PASSWORD."));
    case DeckImport::Status::Cancelled:
        return fail(tr("Stopped; no project was made."));
    case DeckImport::Status::WrongPassword:
    case DeckImport::Status::Failed:
        return fail(error);
    }

    // The title given wins, then the deck's own, then the file name up to its last dot:
    // talk.v2.pdf becomes "talk.v2".
    document.title = settings->title;
    if (document.title.isEmpty())
        document.title = importer.deckTitle();
    if (document.title.isEmpty())
        document.title = QFileInfo(settings->deck).completeBaseName();
    QStringList sources;
    // Pages and sources grow together, so source i is the file of page i; keep the two in step.
    for (const DeckImport::Slide &slide : importer.slides()) {
        document.pages.append({slide.title, slide.fileName});
        sources.append(slide.path);
    }
    if (!document.textProblems().isEmpty())
        return fail(document.checkTexts());

    ProjectBuild build;
    // Copying fills the last 10 %: 50 of 200 files give 90 + 500 / 200 = 92. A line appears at
    // each multiple of 50 and at the last file, and qMax avoids dividing by zero when there are no
    // files.
    build.onProgress = [](const ProjectBuild::Progress &p) {
        if (p.files == p.fileCount || p.files % 50 == 0)
            say(tr("%1 % %2 of %3 files copied into the data folder")
                    .arg(90 + 10 * p.files / qMax(1, p.fileCount), 3)
                    .arg(p.files)
                    .arg(p.fileCount));
    };
    if (!build.run(project, place.targetFolder, place.dataFolderName, document, sources, &error))
        return fail(
            tr("The project was not saved; the earlier project is unchanged.") + u' ' + error);
    // An empty notice means there is nothing to tell. A notice does not change the exit status, as
    // the project is already built.
    const QString notice = DeckImport::silentNotice(importer.silentSlides());
    if (!notice.isEmpty())
        say(notice + u'.');
    say(tr("The project \"%1\" is made: %2 slides.")
            .arg(QDir::toNativeSeparators(project))
            .arg(importer.slides().size()));
    return 0;
}
