#pragma once

#include "AgentLoader.h"
#include "ShowPage.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// A project read the way the player reads it, for making the show into a file:
// what the main window shows, which pages come in which order, the music, the
// start video, the agent and its voice. Every file the show needs is checked
// here, so an exporter meets no missing page halfway. Needs no display.
class ShowScript
{
    Q_DECLARE_TR_FUNCTIONS(ShowScript)

public:
    // False, with errorString() naming the file and what is wrong, when the
    // project is damaged or a page, picture, video, music or agent file it
    // names is missing or cannot be used.
    bool read(const QString &projectPath);
    QString errorString() const { return m_error; }

    QString projectPath() const { return m_projectPath; }
    // Ending in "/".
    QString dataFolder() const { return m_dataFolder; }
    // The folders the pages may read files from, as the player allows them.
    QStringList allowedFolders() const;

    // The main window's titles and colours (records 1, 2 and 7 to 10).
    QString title() const { return m_title; }
    QString secondTitle() const { return m_secondTitle; }
    // "Orvanta of :" and the title, as the window caption reads.
    QString windowCaption() const;
    QColor titleColour() const { return m_titleColour; }
    QColor shadowColour() const { return m_shadowColour; }
    QColor secondTitleColour() const { return m_secondTitleColour; }
    QColor backgroundColour() const { return m_backgroundColour; }
    // Stretched over the whole window; null when the project has none.
    const QImage &backgroundPicture() const { return m_backgroundPicture; }
    // Its absolute path; "" when the project has none.
    QString backgroundPicturePath() const { return m_background.path; }

    // The welcome page, then every page of the list, in the order a show from
    // its start plays them.
    const QList<ShowPage> &pages() const { return m_pages; }
    // The page list's entries.
    QStringList pageTitles() const;
    // Whether the project names a welcome page of its own; when not, the
    // first of pages() is the player's.
    bool hasOwnWelcomePage() const
    {
        return !m_pages.isEmpty() && !m_pages.constFirst().fileName.isEmpty();
    }

    // Absolute paths; "" when the project has none.
    QString startVideo() const { return m_startVideo.path; }
    QString music() const { return m_music.path; }

    // Whether an agent sits on the window and reads the pages aloud.
    bool showsAgent() const { return !m_agentFile.path.isEmpty(); }
    QString agentPath() const { return m_agentFile.path; }
    const AgentData &agent() const { return m_agent; }
    // The voice and speed the agent speaks with, as the player sets them: a
    // voice the computer does not have leaves the default one, and the speed
    // is bounded to what the speech engine can do.
    int voiceNumber() const { return m_voice; }
    int wordsPerMinute() const { return m_wordsPerMinute; }

private:
    // A file a record names, and where it was found: "" until then, and
    // both "" when the record names none.
    struct NamedFile
    {
        QString name;
        QString path;
    };

    bool fail(const QString &message);
    // False when the data folder is a link: it may lead anywhere (/etc, a
    // home folder), and a show made into a file takes none of that.
    bool checkDataFolder();
    bool readRecords(const QString &projectPath);
    bool checkFiles();
    // The path of a file the project names in its data folder; "" when it is missing.
    QString dataFile(const QString &name) const;
    // Fails saying that `what`, named `name` in the project, is missing.
    bool missing(const QString &what, const QString &name);
    // Finds a named file in the data folder, or fails saying that `what` is missing.
    bool find(NamedFile &file, const QString &what);

    QString m_error;
    QString m_projectPath;
    QString m_dataFolder;
    QString m_appFolder;
    QString m_title;
    QString m_secondTitle;
    QColor m_titleColour;
    QColor m_shadowColour;
    QColor m_secondTitleColour;
    QColor m_backgroundColour;
    NamedFile m_background;
    QImage m_backgroundPicture;
    // The welcome page first, as pages() gives them.
    QList<ShowPage> m_pages;
    NamedFile m_startVideo;
    NamedFile m_music;
    NamedFile m_agentFile;
    AgentData m_agent;
    int m_voiceRecord = 0;
    int m_speedRecord = 0;
    int m_voice = 0;
    int m_wordsPerMinute = 0;
};
