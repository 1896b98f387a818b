#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

class CheckedFile;
class QImage;

// Writes an export's files below one folder, each checked as it is written
// (CheckedFile); they count once CheckedFile::syncFolder() has flushed them.
// Paths are relative, with "/" between folders; folders are made as needed.
class StagedFiles
{
    Q_DECLARE_TR_FUNCTIONS(StagedFiles)

public:
    explicit StagedFiles(const QString &root);

    QString root() const { return m_root; }
    // The full path, its folder made; "" with *error when that fails.
    QString path(const QString &relative, QString *error) const;

    bool write(const QString &relative, const QByteArray &bytes, QString *error) const;
    // What writer writes, as it comes; it gives *why when it fails.
    bool write(const QString &relative,
        const std::function<bool(CheckedFile &out, QString *why)> &writer, QString *error) const;
    bool writePng(const QString &relative, const QImage &image, QString *error) const;

private:
    QString m_root;
};
