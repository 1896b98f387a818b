#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

// Runs the player's own video export in a process of its own
// (Orvaplay --export-video), so the window goes on while it works, and
// reads what it tells: how far it is, and at the end what it made or why it
// could not.
class VideoExportJob : public QObject
{
    Q_OBJECT
public:
    // program: the player's executable.
    explicit VideoExportJob(const QString &program, QObject *parent = nullptr);
    ~VideoExportJob() override;

    // quality: small, standard or high.
    void start(const QString &video, const QString &project,
        const QString &quality = QStringLiteral("standard"));
    // Stops the export; it leaves nothing behind. finished() follows, not made.
    void cancel();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

signals:
    // percent of the whole, and the line told: "page 2 of 5, 40 %".
    void progressed(int percent, const QString &line);
    // made: the video is there. message: what the export said at its end, why
    // it failed; empty when it was cancelled.
    void finished(bool made, const QString &message);

private:
    void readLines();
    void ended(int exitCode, QProcess::ExitStatus status);

    QString m_program;
    QProcess m_process;
    QByteArray m_pending;
    QString m_last;
    QString m_error;
    bool m_cancelled = false;
};
