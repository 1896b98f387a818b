#pragma once

#include <QList>
#include <QString>

// One entry of a project's page list: its title and its file in the data folder.
struct ProjectPage
{
    QString title;
    QString fileName;

    bool operator==(const ProjectPage &o) const
    {
        return title == o.title && fileName == o.fileName;
    }
};

using ProjectPageList = QList<ProjectPage>;

// Record numbers of a project file.
namespace ProjectRecord {
enum : int {
    Title = 1,
    SecondTitle = 2,
    WelcomePage = 3,
    StartVideo = 4,
    Music = 5,
    BackgroundPicture = 6,
    TitleColour = 7,
    ShadowColour = 8,
    SecondTitleColour = 9,
    BackgroundColour = 10,
    AgentFile = 11,
    VoiceNumber = 12,
    SpeechSpeed = 13,
    BeforeFirstPage = 20, // page k (from 0) has its title at 21 + 2k and its file at 22 + 2k
};

// The records of page `page`, counted from 0.
constexpr int pageTitle(int page)
{
    return BeforeFirstPage + 1 + 2 * page;
}
constexpr int pageFile(int page)
{
    return pageTitle(page) + 1;
}
}
