/*
 * Starts the player as a child process and turns its standard error into signals. Output gathers
 * in m_pending, readLines() cuts it into lines and keeps the first error and the last line, and
 * ended() picks one of them as the closing message. cancel() only asks the child to stop; the
 * result still arrives through ended().
 */
#include "VideoExportJob.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

// How long a cancelled export has to clear up before it is ended outright.
constexpr int CancelGraceMs = 5000;
// Marks a line of the child's as its error. The prefix is cut off before the text is shown, so it
// must match what the child writes.
const QString ErrorPrefix = QStringLiteral("orvaplay: ");

} // namespace

VideoExportJob::VideoExportJob(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Nothing reads standard output, so it is discarded rather than gathered in memory.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardError, this, &VideoExportJob::readLines);
    connect(&m_process, &QProcess::finished, this, &VideoExportJob::ended);
    // QProcess sends no finished() when the program fails to start, so the end is told here. Other
    // errors are left out: a crash is followed by finished(), and the listener would hear of it
    // twice.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit finished(false,
                tr("The video cannot be made: \"%1\" does not start (%2).")
                    .arg(m_program, m_process.errorString()));
    });
}

VideoExportJob::~VideoExportJob()
{
    if (isRunning()) {
        // A window closed while the export runs takes the export with it, cleanly.
        m_process.terminate();
        // Blocks for up to five seconds, then for up to one more after the kill, so that the child
        // is gone before its QProcess is destroyed.
        if (!m_process.waitForFinished(CancelGraceMs))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

// Call it only when no export runs, since what the last run left is cleared first.
void VideoExportJob::start(const QString &video, const QString &project, const QString &quality)
{
    m_pending.clear();
    m_last.clear();
    m_error.clear();
    m_cancelled = false;
    m_process.start(m_program,
        {QStringLiteral("--export-video"), video, project, QStringLiteral("--quality"), quality});
}

void VideoExportJob::cancel()
{
    if (!isRunning())
        return;
    m_cancelled = true;
    m_process.terminate();
    // The process object is the timer's context, so the timer is dropped if the job is deleted
    // before it fires.
    QTimer::singleShot(CancelGraceMs, &m_process, [this] {
        if (isRunning())
            m_process.kill();
    });
}

// Output arrives in pieces that may end inside a line, so the unfinished rest waits in m_pending.
// "page 2 of 5, 4" followed by "0 %" and a line break gives one line and 40. Decoding whole lines
// also keeps a character of several bytes from being split.
void VideoExportJob::readLines()
{
    m_pending += m_process.readAllStandardError();
    static const QRegularExpression percent(QStringLiteral(", (\\d+) %$"));
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromLocal8Bit(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        // The first error is kept; later ones do not replace it.
        if (line.startsWith(ErrorPrefix) && m_error.isEmpty())
            m_error = line.mid(ErrorPrefix.size());
        m_last = line;
        const auto m = percent.match(line);
        if (m.hasMatch())
            emit progressed(m.captured(1).toInt(), line);
    }
}

void VideoExportJob::ended(int exitCode, QProcess::ExitStatus status)
{
    // Takes in what arrived just before the exit, since the closing message depends on it.
    readLines();
    // Tested before the exit status, so a child ended by cancel() is not reported as a failure.
    if (m_cancelled) {
        emit finished(false, QString());
        return;
    }
    if (status == QProcess::NormalExit && exitCode == 0) {
        emit finished(true, m_last);
        return;
    }
    emit finished(false,
        !m_error.isEmpty() ? m_error : tr("The video could not be made: the export stopped."));
}
