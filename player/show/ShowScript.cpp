/*
 * Reads a project into everything a show needs and refuses it, with a message, at the first thing
 * that cannot be used. read() runs three steps in a fixed order: the data folder is checked, the
 * records are read into names and numbers, and the names are then turned into paths, with the
 * background picture and the agent loaded on the way. Each step reports through fail(), which
 * stores the message and gives false, so a failure passes straight up to read()'s caller. The
 * paths and pictures are to be relied on only after read() gave true.
 */
#include "ShowScript.h"

#include "AppFolder.h"
#include "ColourNumber.h"
#include "DataFolder.h"
#include "FsPath.h"
#include "PictureFile.h"
#include "PlainFile.h"
#include "ProjectReader.h"
#include "SpeechEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

#include <sys/stat.h>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Something that is there but no regular file: a folder, a FIFO, a device.
bool isSpecial(const QString &path)
{
    const QFileInfo entry(path);
    // A link to a folder does not count as special, so it is reported as not being in the data
    // folder.
    return entry.exists() && !entry.isFile() && !entry.isSymLink();
}

// What stands at a path that is not a regular file, for a message.
QString kindOf(const QString &path)
{
    struct stat st;
    // Fails also when the entry has gone since isSpecial() saw it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return ShowScript::tr("not readable");
    if (S_ISDIR(st.st_mode))
        return ShowScript::tr("a folder");
    if (S_ISFIFO(st.st_mode))
        return ShowScript::tr("a FIFO");
    if (S_ISSOCK(st.st_mode))
        return ShowScript::tr("a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return ShowScript::tr("a device");
    return ShowScript::tr("not a regular file");
}

} // namespace

bool ShowScript::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool ShowScript::read(const QString &projectPath)
{
    *this = ShowScript();
    m_projectPath = QFileInfo(projectPath).absoluteFilePath();
    m_dataFolder = DataFolder::forProject(m_projectPath);
    m_appFolder = AppFolder::path();
    // The folder comes first, so a project with a refused folder is not opened at all.
    // checkFiles() comes last because it works on the names readRecords() stored.
    if (!checkDataFolder() || !readRecords(m_projectPath) || !checkFiles())
        return false;

    // As the agent's speech control takes them.
    SpeechEngine &engine = SpeechEngine::instance();
    // A voice the engine does not have gives way to its default one, and a speed outside the
    // engine's range moves to the nearer limit. The records themselves stay as read.
    m_voice
        = engine.voices().contains(m_voiceRecord) ? m_voiceRecord : engine.voices().defaultNumber();
    m_wordsPerMinute = qBound(SpeechEngine::MinimumRate, m_speedRecord, SpeechEngine::MaximumRate);
    return true;
}

bool ShowScript::readRecords(const QString &projectPath)
{
    if (!QFileInfo(projectPath).isFile())
        return fail(tr("The project file \"%1\" cannot be found.").arg(native(projectPath)));
    ProjectReader project;
    if (!project.open(projectPath))
        return fail(project.errorString());
    // Indexed by the record's own number, hence one place more than the last number.
    RecordValue r[ProjectRecord::SpeechSpeed + 1];
    // All the records and the page list are fetched before any is taken over, so a project that
    // breaks off midway leaves no half-filled titles or pages.
    for (int n = ProjectRecord::Title; n <= ProjectRecord::SpeechSpeed; ++n) {
        const auto value = project.get(n);
        if (!value)
            return fail(project.errorString());
        r[n] = *value;
    }
    const auto list = project.pages();
    if (!list)
        return fail(project.errorString());

    // Colour and number records convert with no test, as the player converts them.
    m_title = r[ProjectRecord::Title].toText();
    m_secondTitle = r[ProjectRecord::SecondTitle].toText();
    m_startVideo.name = r[ProjectRecord::StartVideo].toText();
    m_music.name = r[ProjectRecord::Music].toText();
    m_background.name = r[ProjectRecord::BackgroundPicture].toText();
    m_titleColour = ColourNumber::toColour(r[ProjectRecord::TitleColour].toInt());
    m_shadowColour = ColourNumber::toColour(r[ProjectRecord::ShadowColour].toInt());
    m_secondTitleColour = ColourNumber::toColour(r[ProjectRecord::SecondTitleColour].toInt());
    m_backgroundColour = ColourNumber::toColour(r[ProjectRecord::BackgroundColour].toInt());
    m_agentFile.name = r[ProjectRecord::AgentFile].toText();
    m_voiceRecord = r[ProjectRecord::VoiceNumber].toInt();
    m_speedRecord = r[ProjectRecord::SpeechSpeed].toInt();

    // The welcome page is always the first, with row -1. List entry 0 therefore becomes m_pages[1]
    // with row 0. The paths stay empty until checkFiles() fills them.
    m_pages.append({QString(), r[ProjectRecord::WelcomePage].toText(), QString(), -1});
    for (qsizetype i = 0; i < list->size(); ++i)
        m_pages.append({list->at(i).title, list->at(i).fileName, QString(), int(i)});
    return true;
}

bool ShowScript::checkDataFolder()
{
    // The closing separator is taken off because with it the system would look through a link to
    // the folder behind it, and the test below would not see the link.
    const fs::path folder = FsPath::toPath(m_dataFolder.chopped(1));
    std::error_code ec;
    // A folder that does not exist passes too; checkFiles() then reports the first file it misses
    // there.
    if (!fs::is_symlink(fs::symlink_status(folder, ec)))
        return true;
    // The one link taken is to the data folder beside the file a linked
    // project file leads to: both are then the project where it really lies.
    const fs::path real = fs::canonical(FsPath::toPath(m_projectPath), ec);
    if (!ec) {
        const std::string name = real.filename().string();
        // Only the last dot counts: a file "Tour.one.abc" leads to the folder "Tour.one_Data".
        const std::size_t dot = name.rfind('.');
        const fs::path beside = real.parent_path()
            / (name.substr(0, dot == std::string::npos ? name.size() - 1 : dot) + "_Data");
        std::error_code same;
        // The folder found there must not be a link itself, and it must be the very folder the
        // first link leads to. The two are compared as entries of the file system, not by name,
        // and an error in comparing counts as different.
        if (!fs::is_symlink(fs::symlink_status(beside, ec)) && fs::equivalent(folder, beside, same))
            return true;
    }
    return fail(
        tr("The project's data folder \"%1\" is a link to \"%2\". A show is made "
           "into a file only from a real folder beside its project file, so that "
           "nothing else of this computer goes out with it.")
            .arg(native(m_dataFolder.chopped(1)), FsPath::shown(fs::read_symlink(folder, ec))));
}

QString ShowScript::dataFile(const QString &name) const
{
    const QString path = DataFolder::filePath(m_dataFolder, name);
    // An empty result covers a name the data folder does not accept, an absent file and something
    // that is no regular file. Callers go to missing() to tell these apart.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool ShowScript::missing(const QString &what, const QString &name)
{
    const QString path = m_dataFolder + name;
    // The name is tested first, so the joined path is looked at only for a bare file name.
    if (DataFolder::isBareFileName(name) && isSpecial(path))
        return fail(tr("%1 \"%2\" is not a regular file (it is %3): the show reads only files.")
                        .arg(what, native(path), kindOf(path)));
    return fail(tr("%1 \"%2\" is not in the project's data folder \"%3\".")
                    .arg(what, native(name), native(m_dataFolder)));
}

bool ShowScript::find(NamedFile &file, const QString &what)
{
    // A file the project does not name is no fault: the path stays empty, and that is how later
    // steps know there is none.
    if (file.name.isEmpty())
        return true;
    file.path = dataFile(file.name);
    // missing() gives false in either case, so this is true only when the path was found.
    return !file.path.isEmpty() || missing(what, file.name);
}

bool ShowScript::checkFiles()
{
    // The player reads a page by the name its list holds; the welcome page
    // is the application's own when the project names none.
    for (ShowPage &page : m_pages) {
        const QString &name = page.fileName;
        // Only a welcome page may lack a name. A list page with an empty one goes on to the lookup
        // below.
        if (page.isWelcome() && name.isEmpty()) {
            page.path = m_appFolder + QStringLiteral("Welcome.htm");
            if (!QFileInfo(page.path).isFile())
                return fail(
                    tr("The player's own welcome page \"%1\" is missing.").arg(native(page.path)));
            continue;
        }
        page.path = dataFile(name);
        if (page.path.isEmpty() && page.isWelcome())
            return missing(tr("The welcome page"), name);
        // Something there that is no regular file gets the message naming its kind; any other
        // failure gets the message with the page's title below.
        if (page.path.isEmpty() && DataFolder::isBareFileName(name)
            && isSpecial(m_dataFolder + name))
            return missing(tr("The page \"%1\"").arg(page.title), name);
        if (page.path.isEmpty())
            return fail(tr("The page \"%1\" cannot be shown: its file \"%2\" is not in the "
                           "project's data folder \"%3\".")
                            .arg(page.title, native(name), native(m_dataFolder)));
    }
    if (!find(m_background, tr("The background picture")))
        return false;
    // The picture is decoded now, so a damaged one refuses the project here and not in the midst
    // of an export. The video and the music are only looked up.
    if (!m_background.path.isEmpty()) {
        QString why;
        if (!PictureFile::read(m_background.path, &m_backgroundPicture, &why))
            return fail(tr("The background picture \"%1\" cannot be shown: %2")
                            .arg(native(m_background.path), why));
    }
    if (!find(m_startVideo, tr("The start video")) || !find(m_music, tr("The background music")))
        return false;
    if (!m_agentFile.name.isEmpty()) {
        // Agents lie beside the programs, named without a folder.
        const QString &name = m_agentFile.name;
        const QString path = m_appFolder + name;
        // The application folder is asked only about a bare name, so a name with a folder in it
        // cannot lead out of it.
        if (!DataFolder::isBareFileName(name) || !QFileInfo(path).isFile())
            return fail(tr("The agent file \"%1\" is not a file of the application folder \"%2\".")
                            .arg(native(name), native(m_appFolder)));
        // Read from memory, not through the player's one temporary file, so
        // two exports (or an export beside a running show) cannot swap pictures.
        QByteArray bytes;
        QString why;
        if (!PlainFile::read(FsPath::toPath(path), &bytes, &why))
            return fail(tr("The agent file \"%1\" cannot be read: %2").arg(native(path), why));
        if (!AgentLoader::load(bytes, path, &m_agent, &why))
            return fail(why);
        // Set last, so a path here means that the agent's file was read and loaded.
        m_agentFile.path = path;
    }
    return true;
}

QStringList ShowScript::allowedFolders() const
{
    // The two folders from which checkFiles() takes the show's files.
    return {m_dataFolder, m_appFolder};
}

QString ShowScript::windowCaption() const
{
    return QStringLiteral("Orvanta of :") + m_title;
}

QStringList ShowScript::pageTitles() const
{
    QStringList titles;
    for (const ShowPage &page : m_pages) {
        // With the welcome page left out, a title's place in the result is its page's row.
        if (!page.isWelcome())
            titles.append(page.title);
    }
    return titles;
}
