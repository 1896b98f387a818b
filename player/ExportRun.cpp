/*
 * Runs a program as a child process and shows its progress in a window-modal dialog. After
 * start(), the child's error output passes through readProgress(), which turns its lines into the
 * bar's value, the label or kept messages. A normal exit, a crash and a failed start all meet in
 * ended(), which reports one outcome. Cancelling only asks the child to stop; the outcome still
 * waits for its end.
 */
#include "ExportRun.h"

#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

ExportRun::ExportRun(
    const QString &title, const QString &program, const QStringList &arguments, QWidget *parent)
    : QObject(parent)
    , m_dialog(new QProgressDialog(parent))
    , m_program(program)
    , m_arguments(arguments)
{
    m_dialog->setWindowTitle(title);
    // The child's lines name the user's files: shown as they are.
    auto *label = new QLabel(m_dialog);
    label->setTextFormat(Qt::PlainText);
    m_dialog->setLabel(label);
    m_dialog->setLabelText(tr("Starting…"));
    m_dialog->setRange(0, 100);
    m_dialog->setMinimumDuration(0);
    // With these on, reaching 100 would reset and hide the dialog while the child may still be
    // finishing.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setWindowModality(Qt::WindowModal);
    connect(m_dialog, &QProgressDialog::canceled, this, &ExportRun::cancel);
    connect(&m_child, &QProcess::readyReadStandardError, this, &ExportRun::readProgress);
    connect(&m_child, &QProcess::finished, this, &ExportRun::ended);
    connect(&m_child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished() when the start fails, so ended() is called by hand, and
        // CrashExit makes the outcome Failed.
        if (error == QProcess::FailedToStart) {
            m_messages
                << tr("\"%1\" could not be started: %2").arg(m_program, m_child.errorString());
            ended(-1, QProcess::CrashExit);
        }
    });
}

ExportRun::~ExportRun()
{
    // A player closed while exporting leaves no child behind; one that does
    // not stop at once is ended, and the next export clears what it left.
    if (m_child.state() != QProcess::NotRunning) {
        m_child.terminate();
        if (!m_child.waitForFinished(3000))
            m_child.kill();
        m_child.waitForFinished();
    }
    // Deleted last, because waiting above can deliver finished() and so run ended(), which still
    // uses the dialog.
    delete m_dialog;
}

void ExportRun::start()
{
    m_child.setStandardInputFile(QProcess::nullDevice());
    m_child.setStandardOutputFile(QProcess::nullDevice());
    m_child.start(m_program, m_arguments);
    m_dialog->show();
}

void ExportRun::readProgress()
{
    static const QRegularExpression percent(QStringLiteral("(\\d+)\\s*%"));
    m_pending += m_child.readAllStandardError();
    // Output arrives in arbitrary pieces: "40% Wri" stays in m_pending until "ting\n" completes
    // the line.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromLocal8Bit(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (line.startsWith(QStringLiteral("orvaplay: "))) {
            m_messages << line.mid(10);
            continue;
        }
        const QRegularExpressionMatch m = percent.match(line);
        if (!m.hasMatch())
            continue;
        m_dialog->setValue(m.captured(1).toInt());
        // "40% Writing" sets 40 and the label "Writing"; a bare "40%" has nothing after it and is
        // shown whole.
        const QString step = line.mid(m.capturedEnd()).trimmed();
        m_dialog->setLabelText(step.isEmpty() ? line : step);
    }
}

void ExportRun::cancel()
{
    if (m_ended || m_cancelled)
        return;
    m_cancelled = true;
    m_dialog->setLabelText(tr("Stopping…"));
    // QProgressDialog hides itself when cancelled, so it is shown again while the child stops.
    m_dialog->show();
    m_child.terminate();
    // A child that does not stop after its step is ended; the next export
    // clears what it left.
    QTimer::singleShot(StopWaitMs, this, [this] {
        if (!m_ended)
            m_child.kill();
    });
}

void ExportRun::ended(int exitCode, QProcess::ExitStatus status)
{
    // Only the first call counts, so finished() goes out once.
    if (m_ended)
        return;
    m_ended = true;
    readProgress();
    m_dialog->hide();
    // Tested first: a child that still exits with 0 after a cancel counts as cancelled.
    if (m_cancelled)
        emit finished(Outcome::Cancelled);
    else if (status == QProcess::NormalExit && exitCode == 0)
        emit finished(Outcome::Done);
    else
        emit finished(Outcome::Failed);
}
