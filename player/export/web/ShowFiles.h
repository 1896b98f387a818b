#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>

class ShowScript;

// What of a project's data folder its show uses: the pages, their companion
// folders, the files the pages use from the folder (PageReferences), the
// pages' narrations that browsers play, the background picture, the music
// and the start video. An export takes these and
// nothing else, whatever else the folder holds, and never follows a link that
// leads out of it. Names pass as bytes, so no name stops the copy.
class ShowFiles
{
public:
    explicit ShowFiles(const ShowScript &script);

    // Each file once, by its place in the data folder ("img/cells.png").
    const QList<std::filesystem::path> &files() const { return m_files; }
    // The pages' companion folders, by their full paths.
    const QStringList &folders() const { return m_folders; }

    // Copies every one into target, each in its place there.
    bool copy(const QString &target, QString *error) const;

private:
    void add(const std::filesystem::path &place);

    std::filesystem::path m_data;
    QList<std::filesystem::path> m_files;
    QStringList m_folders;
};
