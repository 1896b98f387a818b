#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryDir;

// A project file by the bytes of its path, as the command line gives it. A
// name that is no UTF-8 (a Latin-1 "Caf\xe9.Ovd" from an older machine) has no
// text that opens it again, so such a project is reached through two links
// with a name that has: one to the project file and one to its data folder,
// in a private folder of their own that goes with this object. Any other
// path is taken as it is.
class ProjectAlias
{
public:
    explicit ProjectAlias(const QByteArray &path);
    ~ProjectAlias();
    ProjectAlias(const ProjectAlias &) = delete;
    ProjectAlias &operator=(const ProjectAlias &) = delete;

    // The path to open the project by.
    QString path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_links;
    QString m_path;
};
