/*
 * Keeps a register of places in the data folder, keyed by encoded name, and decides whether a file
 * may take one. Named files and companion folders are entered first through claimFile and
 * claimFolder, since claim() judges only against what is already entered.
 */
#include "BuildPlaces.h"

#include "FsPath.h"

#include <QList>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path real(const fs::path &path)
{
    std::error_code ec;
    const fs::path canonical = fs::canonical(path, ec);
    // A path that cannot be resolved, such as a missing file, is compared as it was given.
    return ec ? path : canonical;
}

} // namespace

void BuildPlaces::claimFile(const QString &name, const QString &source)
{
    m_files.insert(QFile::encodeName(name), real(FsPath::toPath(source)));
}

void BuildPlaces::claimFolder(const QString &name, const QString &source)
{
    m_folders.insert(QFile::encodeName(name), real(FsPath::toPath(source)));
}

BuildPlaces::Claim BuildPlaces::claim(const fs::path &place, const fs::path &source)
{
    const fs::path file = real(source);
    QByteArray prefix;
    QList<QByteArray> folders;
    for (auto part = place.begin(); part != place.end(); ++part) {
        if (!prefix.isEmpty()) {
            folders.append(prefix);
            prefix += '/';
        }
        prefix += QByteArray::fromStdString(part->string());
        const bool last = std::next(part) == place.end();
        // For "a/b.png" the prefixes tried are "a", then "a/b.png"; a file found at "a" blocks the
        // whole path.
        if (const auto taken = m_files.constFind(prefix); taken != m_files.constEnd())
            return last && *taken == file ? Claim::Same : Claim::Taken;
        if (const auto folder = m_folders.constFind(prefix);
            part == place.begin() && folder != m_folders.constEnd())
            return FsPath::isInside(file, *folder) ? Claim::Same : Claim::Taken;
    }
    if (m_dirs.contains(prefix))
        return Claim::Taken;
    // Entered only after every check has passed, so a refused claim leaves no trace.
    m_files.insert(prefix, file);
    for (const QByteArray &folder : std::as_const(folders))
        m_dirs.insert(folder);
    return Claim::Made;
}
