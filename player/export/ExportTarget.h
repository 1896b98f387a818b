#pragma once

#include "StopRequest.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class QLockFile;
class ShowScript;

// Where an export writes, checked before any work is done: never a file or a
// folder the show itself uses, nothing inside its data folder, no folder that
// holds the show or the current folder; and written by one export at a time,
// which a lock file beside it tells.
class ExportTarget
{
    Q_DECLARE_TR_FUNCTIONS(ExportTarget)

public:
    enum class Kind { File, Folder };

    ExportTarget(const QString &path, Kind kind);
    ~ExportTarget();

    // The path as given, made absolute.
    QString path() const { return m_path; }
    // With every link and ".." resolved, as far as it exists.
    static QString realPath(const QString &path);

    // False, with *error naming the real path and why, when the show of the
    // project may not be exported there: asked before the project is read.
    bool check(const QString &projectPath, QString *error) const;
    // The same for the files the show, once read, uses.
    bool checkUses(const ShowScript &script, QString *error) const;
    // Holds the target until this object goes. False, with *error, when
    // another export is writing it now or no lock can be made beside it.
    bool lock(QString *error);

    // The lock's name beside path: "." + its name + ".lock".
    static QString lockPath(const QString &path);

private:
    QString m_given;
    QString m_path;
    Kind m_kind;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<StopRequest::LeftBehind> m_leftBehind;
};
