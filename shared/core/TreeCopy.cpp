/*
 * Copies single files and whole folder trees, and counts the files and bytes in a tree. copyTree()
 * and count() resolve the folder to its real path and hand it to a Walk, which recurses under the
 * same link rules for both; when copying, it passes each regular file to copyFile(). A copy stops
 * at the first error it reports and leaves what is already copied in place.
 */
#include "TreeCopy.h"

#include "CheckedFile.h"
#include "FsPath.h"
#include "PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using namespace FsPath;

namespace {

// Links inside a folder are followed only while they stay in it.
bool followable(const fs::directory_entry &entry, const fs::path &root)
{
    if (!entry.is_symlink())
        return true;
    std::error_code ec;
    // This fails for a dangling link too, which is then skipped. The result is canonical, and so
    // is the root that copyTree() and count() pass in.
    const fs::path target = fs::canonical(entry.path(), ec);
    return !ec && FsPath::isInside(target, root);
}

} // namespace

// The folders being walked, by where they really lie: a link back to one of
// them would make the walk go round for ever.
class TreeCopy::Walk
{
public:
    // After false, leave() must not be called. Only folders still open are refused: root/a/up
    // pointing at root is, while a link to a sibling already left is walked again under its own
    // name.
    bool enter(const fs::path &folder)
    {
        std::error_code ec;
        const fs::path real = fs::canonical(folder, ec);
        if (ec || m_open.count(real))
            return false;
        m_open.insert(real);
        m_entered.push_back(real);
        return true;
    }
    // Undoes the latest successful enter(), so the calls have to nest.
    void leave()
    {
        m_open.erase(m_entered.back());
        m_entered.pop_back();
    }

    // Adds to the totals it is given without clearing them, so the caller sets their start values.
    void count(const fs::path &folder, const fs::path &root, int *files, qint64 *bytes)
    {
        if (!enter(folder))
            return;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!followable(*it, root))
                continue;
            if (it->is_directory(ec)) {
                count(it->path(), root, files, bytes);
            } else if (it->is_regular_file(ec)) {
                ++*files;
                *bytes += qint64(it->file_size(ec));
            }
        }
        leave();
    }

    bool copy(TreeCopy &copier, const fs::path &source, const fs::path &target,
        const fs::path &root, QString *error)
    {
        if (!enter(source))
            return true; // a link back to a folder being copied: it is copied once
        std::error_code ec;
        fs::create_directories(target, ec);
        if (ec)
            return fail(error,
                tr("The folder \"%1\" could not be made: %2.").arg(shown(target), reason(ec)));
        for (fs::directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
            if (ec)
                break;
            if (!followable(*it, root))
                continue;
            // Named after the entry, not after what a link points to: a followed link becomes a
            // real folder or file under the link's name.
            const fs::path to = target / it->path().filename();
            if (it->is_directory(ec)) {
                if (!copy(copier, it->path(), to, root, error))
                    return false;
            } else if (it->is_regular_file(ec)) {
                if (!copier.copyFile(it->path(), to, error))
                    return false;
            }
        }
        // A folder that cannot be opened, or a failed increment(), gives the end iterator, so the
        // loop stops and the error is picked up here.
        if (ec)
            return fail(error,
                tr("The folder \"%1\" could not be read: %2.").arg(shown(source), reason(ec)));
        leave();
        return true;
    }

private:
    std::set<fs::path> m_open;
    std::vector<fs::path> m_entered;
};

TreeCopy::TreeCopy()
    : copyFailure(tr("The file \"%1\" could not be copied: %2."))
    , m_walk(std::make_unique<Walk>())
{ }

TreeCopy::~TreeCopy() = default;

bool TreeCopy::copyFile(const QString &source, const QString &target, QString *error)
{
    return copyFile(toPath(source), toPath(target), error);
}

bool TreeCopy::copyFile(const fs::path &source, const fs::path &target, QString *error)
{
    // One arg() call fills both places, so a "%2" within a file name stays as it is.
    const auto failed
        = [&](const QString &why) { return fail(error, copyFailure.arg(shown(source), why)); };
    std::error_code made;
    fs::create_directories(target.parent_path(), made);
    if (made)
        return fail(error,
            tr("The folder \"%1\" could not be made: %2.")
                .arg(shown(target.parent_path()), reason(made)));
    QString why;
    const int fd = PlainFile::openDescriptor(source, &why);
    if (fd < 0)
        return failed(why);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat st
    {
    };
    ::fstat(fd, &st);
    CheckedFile out(target, CheckedFile::Flush::Started);
    // Keeps the read, write and execute bits; the set-user-ID, set-group-ID and sticky bits are
    // masked off.
    out.setPermissions(int(st.st_mode & 0777));
    if (!out.open())
        return failed(out.errorString());
    qint64 size = 0;
    if (!out.copyFrom(fd, &size))
        return failed(out.errorString());
    if (!out.commit())
        return failed(out.errorString());
    // Kept with its own date, as a copy made by hand would be.
    std::error_code ec;
    // Done after commit(), as later writing would change the date again. A date that cannot be
    // read or set does not fail the copy.
    const auto modified = fs::last_write_time(source, ec);
    if (!ec)
        fs::last_write_time(target, modified, ec);
    if (onFileCopied)
        onFileCopied(size);
    return true;
}

bool TreeCopy::copyTree(const QString &source, const QString &target, QString *error)
{
    std::error_code ec;
    const fs::path root = fs::canonical(toPath(source), ec);
    if (ec)
        return fail(error,
            tr("The folder \"%1\" could not be read: %2.")
                .arg(QDir::toNativeSeparators(source), reason(ec)));
    return m_walk->copy(*this, root, toPath(target), root, error);
}

void TreeCopy::count(const QString &folder, int *files, qint64 *bytes)
{
    std::error_code ec;
    const fs::path root = fs::canonical(toPath(folder), ec);
    if (ec)
        return;
    // A Walk of its own, so counting leaves the folders open in m_walk alone.
    Walk().count(root, root, files, bytes);
}
