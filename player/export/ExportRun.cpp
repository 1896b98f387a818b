/*
 * Runs an export as a child process and turns its standard error into progress signals, warnings
 * and an outcome. Output is gathered as bytes, cut into lines and sorted by kind as it arrives;
 * the outcome is settled once the process has ended. Each way a run ends passes through end(),
 * which emits finished().
 */
#include "ExportRun.h"

#include "ExportLine.h"

ExportRun::ExportRun(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    m_child.setProcessChannelMode(QProcess::SeparateChannels);
    m_child.setStandardInputFile(QProcess::nullDevice());
    m_child.setStandardOutputFile(QProcess::nullDevice());
    m_stopWait.setSingleShot(true);
    m_stopWait.setInterval(StopWaitMs);
    // A child that does not come to a step where it can stop is ended; the
    // next export clears what it left.
    connect(&m_stopWait, &QTimer::timeout, &m_child, &QProcess::kill);
    connect(&m_child, &QProcess::readyReadStandardError, this, [this] { readLines(false); });
    connect(&m_child, &QProcess::finished, this, &ExportRun::ended);
    connect(&m_child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A child that never started gives no finished signal from QProcess, so the run is ended
        // here. Other errors are left to ended().
        if (error != QProcess::FailedToStart || !m_running)
            return;
        m_error = tr("\"%1\" could not be started: %2").arg(m_program, m_child.errorString());
        end(Outcome::Failed);
    });
}

ExportRun::~ExportRun()
{
    // A player closed while exporting leaves no child behind.
    blockSignals(true);
    if (m_child.state() != QProcess::NotRunning) {
        m_child.terminate();
        if (!m_child.waitForFinished(m_stopWait.interval()))
            m_child.kill();
        m_child.waitForFinished();
    }
}

bool ExportRun::start(const QStringList &arguments)
{
    if (m_running)
        return false;
    m_pending.clear();
    m_error.clear();
    m_messages.clear();
    m_warnings.clear();
    m_told.clear();
    m_stopping = false;
    // Set before the child starts, because the handler of a failed start ignores errors while no
    // run is marked as going.
    m_running = true;
    m_child.start(m_program, arguments);
    return true;
}

void ExportRun::stop()
{
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    m_child.terminate();
    m_stopWait.start();
}

void ExportRun::readLines(bool toTheEnd)
{
    // Output comes in pieces that may break anywhere: "page 2 of 5, 4" waits here until "0 %" and
    // its line end arrive. At the end of the run a last line without a line end is given one, so
    // it is not lost.
    m_pending += m_child.readAllStandardError();
    if (toTheEnd && !m_pending.isEmpty() && !m_pending.endsWith('\n'))
        m_pending += '\n';
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString text = QString::fromLocal8Bit(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (text.trimmed().isEmpty())
            continue;
        const ExportLine line = ExportLine::parse(text);
        switch (line.kind) {
        case ExportLine::Kind::Progress:
            emit progressed(line.percent, line.text);
            break;
        case ExportLine::Kind::Message:
            m_messages << line.text;
            break;
        case ExportLine::Kind::Told:
            m_told << line.text;
            break;
        }
    }
}

void ExportRun::ended(int exitCode, QProcess::ExitStatus status)
{
    if (!m_running)
        return;
    readLines(true);
    const bool made = status == QProcess::NormalExit && exitCode == 0;
    // Asked before m_stopping: a child that finished its work in spite of a stop counts as Done.
    if (made) {
        m_warnings = m_messages;
        end(Outcome::Done);
        return;
    }
    if (m_stopping) {
        end(Outcome::Cancelled);
        return;
    }
    // Its last word is why it failed; what it said before, its warnings.
    m_warnings = m_messages;
    // With the messages "a" and "b", "b" becomes the error and "a" stays a warning.
    m_error = m_warnings.isEmpty() ? tr("The export ended unexpectedly.") : m_warnings.takeLast();
    end(Outcome::Failed);
}

void ExportRun::end(Outcome outcome)
{
    // A timer left going could kill the child of a following run. The running flag falls before
    // the signal, so a receiver may start the next export at once.
    m_stopWait.stop();
    m_running = false;
    emit finished(outcome);
}
