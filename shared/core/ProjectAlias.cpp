#include "ProjectAlias.h"

#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

ProjectAlias::ProjectAlias(const QByteArray &path)
    : m_path(QFile::decodeName(path))
{
    if (QFile::encodeName(m_path) == path)
        return;
    QByteArray absolute = path;
    if (!absolute.startsWith('/'))
        absolute = QFile::encodeName(QDir::currentPath()) + '/' + absolute;
    const qsizetype slash = absolute.lastIndexOf('/');
    const QByteArray name = absolute.mid(slash + 1);
    if (QFile::encodeName(QFile::decodeName(absolute.left(slash))) != absolute.left(slash))
        return; // only a name of its own is reached this way: its folder would be read too
    // The data folder by the readers' rule, taken on the bytes.
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray data
        = absolute.left(slash + 1) + name.left(dot < 0 ? name.size() - 1 : dot) + "_Data";

    m_links = std::make_unique<QTemporaryDir>();
    if (!m_links->isValid())
        return;
    // Named as near the real name as text allows, for messages that name it.
    const QString alias = m_links->filePath(QFile::decodeName(name));
    const QString aliasData = DataFolder::forProject(alias).chopped(1);
    if (::symlink(absolute.constData(), QFile::encodeName(alias).constData()) != 0
        || ::symlink(data.constData(), QFile::encodeName(aliasData).constData()) != 0)
        return;
    m_path = alias;
}

ProjectAlias::~ProjectAlias() = default;
