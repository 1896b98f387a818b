#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

// Replaces a folder as a whole, never leaving it half written: the new content
// is made in a staging folder beside it (on the same file system), then the
// earlier folder is set aside and the staging folder renamed into its place,
// both atomic renames; the earlier folder is removed last. A run killed midway
// is tidied by the next one: a folder set aside and never replaced comes back.
class FolderSwap
{
    Q_DECLARE_TR_FUNCTIONS(FolderSwap)

public:
    // folder: the folder to replace, which need not exist yet; stagingSuffix
    // ends the hidden staging folder's name (".building").
    FolderSwap(const QString &folder, const QString &stagingSuffix);

    QString folder() const { return m_folder; }
    // Hidden names beside the folder: "." + its name + the suffix, and the
    // earlier folder while it is set aside, "." + its name + ".earlier".
    QString staging() const { return staging(m_folder, m_suffix); }
    QString aside() const { return staging(m_folder, QStringLiteral(".earlier")); }
    static QString staging(const QString &folder, const QString &suffix);

    // Puts back a folder that a killed swap set aside, and removes what a
    // killed run left beside it.
    bool recover(QString *error);
    // recover(), then a new, empty staging folder.
    bool prepare(QString *error);
    // The staging folder takes the folder's place; the earlier folder is
    // removed. On failure the earlier folder is where it was.
    bool swap(QString *error);
    // Removes the staging folder, whatever it holds.
    void discard();

    // A file or folder removed with all it holds; one that is not there is fine.
    static bool remove(const QString &path, QString *error);
    static bool rename(const QString &from, const QString &to, QString *error);
    static bool exists(const QString &path);

private:
    QString m_folder;
    QString m_suffix;
};
