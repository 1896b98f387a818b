#pragma once

#include "CheckedFile.h"
#include "FolderSwap.h"
#include "StopRequest.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

// The folder a show is exported into. It is made whole in a staging folder
// beside it and swapped in by rename, so it is never half written; a folder
// that exists is replaced only when it is empty or holds an earlier export,
// which a small marker file inside it tells.
class WebFolder
{
    Q_DECLARE_TR_FUNCTIONS(WebFolder)

public:
    static const char MarkerName[];

    explicit WebFolder(const QString &folder);

    // Tidies what a killed export left, checks the folder may be replaced and
    // makes a staging folder that holds only the marker. False, with *error,
    // when the folder is a file, holds anything but an earlier export, a
    // hidden folder beside it that the export would clear is not one of ours,
    // or the staging folder cannot be made beside it.
    bool prepare(QString *error);
    // Where the export is written until commit().
    QString staging() const { return m_swap.staging(); }
    // Marks the staging folder as ours, flushes it to the disk and swaps it in.
    bool commit(QString *error);
    // Drops the staging folder; the folder stays as it was.
    void discard() { m_swap.discard(); }

    // Whether the folder may be replaced: missing, empty, or an earlier export.
    static bool isReplaceable(const QString &folder, QString *error);

    // Whether folder is a folder of ours: it holds the marker.
    static bool isMarked(const QString &folder);

private:
    static bool writeMarker(const QString &folder, CheckedFile::Flush flush, QString *error);

    FolderSwap m_swap;
    // The staging folder goes also when the program is ended midway.
    std::unique_ptr<StopRequest::LeftBehind> m_leftBehind;
};
