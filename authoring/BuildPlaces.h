#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <filesystem>

// Where a build puts things in the data folder, by their place in it, so a
// file a page uses never lands on a named file or inside a companion folder
// in its stead: the first claim of a place wins, as between named files of the
// same name. Each place remembers the file that took it, so a second claim by
// that same file is no clash.
class BuildPlaces
{
public:
    enum class Claim {
        Made, // the place is the file's now
        Same, // the same file has it already, or the companion folder it lies in
        Taken, // another file has it, or a folder on its way
    };

    void claimFile(const QString &name, const QString &source);
    void claimFolder(const QString &name, const QString &source);
    Claim claim(const std::filesystem::path &place, const std::filesystem::path &source);

private:
    QHash<QByteArray, std::filesystem::path> m_files; // by place, where each really lies
    QHash<QByteArray, std::filesystem::path>
        m_folders; // companion folders: all in them comes along
    QSet<QByteArray> m_dirs; // folders that files a page uses lie in
};
