#pragma once

#include <QStringList>

// The folders a page may read files from. Paths are judged after links and
// ".." are resolved, so neither can lead a page out of them; what is not a
// regular file or a folder (a FIFO, a device) is never read, as it may block
// or never end.
class AllowedFolders
{
public:
    // No folders: every regular file may be read.
    AllowedFolders() = default;
    explicit AllowedFolders(const QStringList &folders);

    const QStringList &folders() const { return m_folders; }

    // A missing file inside the folders is allowed: the reader reports it as missing.
    bool allows(const QString &path) const;

    // Where a path really leads: links and ".." resolved, also for a missing file.
    static QString resolved(const QString &path);

private:
    QStringList m_folders;
};
