#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

class QProgressDialog;
class QWidget;

// Runs an export of the show in a child program, so the player's window goes
// on while it works: a progress dialog shows each step the child tells on its
// standard error ("45 % page 1 of 5 is ready"), and Cancel asks the child to
// stop, which leaves nothing behind. Lines the child starts with its own name
// ("orvaplay: ...") are its warnings and, when it fails, its error.
class ExportRun : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled };
    Q_ENUM(Outcome)

    ExportRun(const QString &title, const QString &program, const QStringList &arguments,
        QWidget *parent);
    ~ExportRun() override;

    void start();
    QProgressDialog *dialog() const { return m_dialog; }
    // What the child said in its "orvaplay: " lines, in order.
    QStringList messages() const { return m_messages; }

    // How long a child asked to stop may take to finish its step.
    static constexpr int StopWaitMs = 5000;

signals:
    void finished(ExportRun::Outcome outcome);

private:
    void readProgress();
    void cancel();
    void ended(int exitCode, QProcess::ExitStatus status);

    QProcess m_child;
    QProgressDialog *m_dialog;
    QString m_program;
    QStringList m_arguments;
    QByteArray m_pending;
    QStringList m_messages;
    bool m_cancelled = false;
    bool m_ended = false;
};
