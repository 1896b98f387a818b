#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

// Runs one export of the show in a child program (Orvaplay --export-video or
// --export-web), so the player goes on meanwhile, and follows what the child
// tells on its standard error (ExportLine): how far it is, its warnings, and
// at its end what it made or why it could not. One export at a time: a start
// while one runs is refused. Stopping asks the child to stop (SIGTERM), which
// leaves nothing behind, and ends it outright when it has not stopped after
// StopWaitMs. Needs no display.
class ExportRun : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled };
    Q_ENUM(Outcome)

    // program: the player's executable.
    explicit ExportRun(const QString &program, QObject *parent = nullptr);
    // A run still going is stopped by the same rule, waiting for it.
    ~ExportRun() override;

    // False, and nothing done, while an export runs.
    bool start(const QStringList &arguments);
    // finished() follows: Cancelled, or Done when the child had already made it.
    void stop();
    bool isRunning() const { return m_running; }
    bool isStopping() const { return m_running && m_stopping; }

    // After finished(Failed): why, for a person to read.
    QString error() const { return m_error; }
    // The child's warnings: what the export lost but made without.
    QStringList warnings() const { return m_warnings; }
    // After finished(Done): the lines the child told at its end, such as
    // "The video "My Show.webm" is made, 0:12 long."
    QStringList told() const { return m_told; }

    // How long a child asked to stop may take before it is ended outright.
    static constexpr int StopWaitMs = 5000;
    void setStopWaitMs(int ms) { m_stopWait.setInterval(ms); }

signals:
    void progressed(int percent, const QString &step);
    void finished(ExportRun::Outcome outcome);

private:
    void readLines(bool toTheEnd);
    void ended(int exitCode, QProcess::ExitStatus status);
    void end(Outcome outcome);

    QString m_program;
    QProcess m_child;
    QTimer m_stopWait;
    QByteArray m_pending;
    QString m_error;
    QStringList m_messages;
    QStringList m_warnings;
    QStringList m_told;
    bool m_running = false;
    bool m_stopping = false;
};
