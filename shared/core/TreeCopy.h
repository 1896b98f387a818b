#pragma once

#include <QCoreApplication>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

// Copies files and whole folders so that each copy counts only once all of it
// is written (CheckedFile), keeping each file's permissions and date. Inside a
// folder, links are followed only while they stay in it, and a link back to a
// folder being copied is copied once, so a walk never leaves the folder or
// goes round for ever. Only plain files are read: a FIFO would block. Names
// pass as bytes, whatever their encoding.
class TreeCopy
{
    Q_DECLARE_TR_FUNCTIONS(TreeCopy)

public:
    TreeCopy();
    ~TreeCopy();

    // Called after each file copied, with its size.
    std::function<void(qint64 bytes)> onFileCopied;
    // The message of a file that could not be copied: %1 the file, %2 why.
    QString copyFailure;

    // The copies are not flushed to the disk one by one: CheckedFile::syncFolder()
    // on the target, once, makes them count. *error names the file and the cause.
    bool copyFile(const QString &source, const QString &target, QString *error);
    // The same by the paths' own bytes, for names that are no UTF-8; the
    // target's folder is made when it is missing.
    bool copyFile(
        const std::filesystem::path &source, const std::filesystem::path &target, QString *error);
    // The folder source, with everything in it, as the folder target.
    bool copyTree(const QString &source, const QString &target, QString *error);

    // The files a copyTree() of folder would copy, and their bytes.
    static void count(const QString &folder, int *files, qint64 *bytes);

private:
    class Walk;
    std::unique_ptr<Walk> m_walk;
};
