#pragma once

#include "WebPageReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CheckedFile;
class ScratchFile;
class ShowScript;
class StagedFiles;
struct ShowPage;
class MouthSprite;
class QJsonObject;

// Exports a show as a web page: one folder whose index.html plays in any
// current browser straight from the disk, offline, as Orvaplay plays it: the
// titles, the page list, the pages, the agent reading each page with its mouth
// moving and the words marked, Next and Back, Read and Pause, Auto Read and
// the music. Each page's speech is made now, at the show's voice and speed.
// The folder is written whole or not at all (WebFolder). Needs an application
// object, for the pages are read in a hidden page view; runs offscreen.
class WebExport
{
    Q_DECLARE_TR_FUNCTIONS(WebExport)

public:
    struct Progress
    {
        QString step; // "page 2 of 5", for a person to read
        int percent = 0;
    };
    std::function<void(const Progress &)> onProgress;
    // Something the show loses on the web but plays without (music no browser plays).
    std::function<void(const QString &)> onWarning;
    // Asked between steps; true ends the export, leaving the folder as it was.
    std::function<bool()> isCancelled;

    // Folders inside the export.
    static const char PlayerFolder[]; // the player's own files: "orvanta"
    static const char ShowFolder[]; // the data folder's copy: "show"

    // False, with *error naming the cause, when the project cannot be read,
    // the folder may not be replaced or anything cannot be written; the
    // folder is then as it was.
    bool run(const QString &projectPath, const QString &folder, QString *error);

    WebExport();
    ~WebExport();

private:
    bool write(const ShowScript &script, const StagedFiles &files, QString *error);
    bool writePages(const ShowScript &script, const StagedFiles &files, MouthSprite &sprite,
        QJsonObject &show, QString *error);
    bool writeMedia(
        const ShowScript &script, const StagedFiles &files, QJsonObject &show, QString *error);
    bool writeMusicData(
        const StagedFiles &files, const QString &music, QJsonObject &tune, QString *error);
    bool writePlayer(const ShowScript &script, const StagedFiles &files, const QJsonObject &show,
        QString *error);
    bool writeSpeech(const ShowScript &script, const StagedFiles &files, const ShowPage &page,
        const WebPageReader::Page &read, MouthSprite &sprite, const QString &step, QJsonObject &out,
        QString *error);
    // The show's script: head, then the show with each page's timeline in
    // place of its mark.
    bool writeShowScript(
        CheckedFile &out, const QByteArray &head, const QByteArray &json, QString *why) const;
    // A step done; false when the export is to stop.
    bool progress(const QString &step, QString *error);
    // Tells of a step under way; false when the export is to stop.
    bool tell(const QString &step, QString *error);

    // Music up to this size comes along as a script too (a few minutes).
    static constexpr qint64 MusicDataLimit = 2 * 1024 * 1024;

    int m_steps = 1;
    int m_done = 0;
    // Each page's timeline, kept on the disk until the show's script takes it.
    struct Piece
    {
        qint64 at = 0;
        qint64 size = 0;
    };
    std::unique_ptr<ScratchFile> m_timelines;
    std::vector<Piece> m_timelinePieces;
};
