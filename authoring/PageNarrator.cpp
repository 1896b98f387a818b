/*
 * Takes a page's sound, recorded or chosen, to a narration with a timeline of its words. Both ways
 * in end in check(), which decodes the sound in the background and answers with refused() or
 * accepted(). An accepted sound goes on through the page's text to align(), which saves the
 * timeline and reports it by wordsFound(). A Job is passed by value along this path, so several
 * can run at once, while m_recording holds the one being recorded. m_jobs counts the checks under
 * way, and idle() is emitted when the last one ends.
 */
#include "PageNarrator.h"

#include "InBackground.h"
#include "NarrationAligner.h"
#include "NarrationFiles.h"
#include "NarrationRecorder.h"
#include "PageTextReader.h"
#include "SoundFeatures.h"
#include "SoundFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Recordings this old were built into a project long ago, or never will be.
constexpr int KeptDays = 30;

// Goes by the time of last change and looks only at files directly in the folder, recordings and
// timelines alike.
void clearOldFiles(const QString &folder)
{
    const QDateTime before = QDateTime::currentDateTime().addDays(-KeptDays);
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.lastModified() < before)
            QFile::remove(file.absoluteFilePath());
    }
}

QString newName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Runs done in the context's thread with the future's result. The watcher is a child of the
// context, so once the context is gone done is no longer called; nor is it for a future that ends
// without a result.
template<typename T, typename Done> void whenDone(QObject *context, QFuture<T> future, Done done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
        watcher->deleteLater();
        QFuture<T> result = watcher->future();
        if (result.resultCount() > 0)
            done(result.takeResult());
    });
    // Set after connecting, so that a future that has already finished is still noticed.
    watcher->setFuture(future);
}

} // namespace

PageNarrator::PageNarrator(QObject *parent)
    : QObject(parent)
    , m_recorder(new NarrationRecorder(this))
    , m_texts(new PageTextReader(this))
{
    connect(m_recorder, &NarrationRecorder::levelChanged, this, &PageNarrator::levelChanged);
    connect(m_recorder, &NarrationRecorder::finished, this, [this](const QString &path) {
        // The job is taken out first, so recordingPage() is "" again before the check begins.
        Job job = m_recording;
        m_recording = Job();
        job.sound = path;
        job.words = NarrationFiles::wordsPath(path);
        check(job);
    });
    connect(m_recorder, &NarrationRecorder::failed, this, [this](const QString &message) {
        m_recording = Job();
        emit recordingFailed(message);
    });
}

PageNarrator::~PageNarrator()
{
    m_recorder->cancel();
}

QString PageNarrator::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/Narrations");
}

bool PageNarrator::record(
    const QString &fileName, const QString &pagePath, const Voice &voice, QString *error)
{
    if (isRecording()) {
        *error = tr("A narration is being recorded already.");
        return false;
    }
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder)) {
        *error = tr("The folder \"%1\" could not be made.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    clearOldFiles(folder);
    // A fresh name for each recording keeps earlier ones, which pages may still use, from being
    // overwritten.
    const QString path = NarrationFiles::pathFor(folder + u'/' + newName(), QStringLiteral("opus"));
    if (!m_recorder->start(path, error))
        return false;
    // Filled only once recording has begun, so a failed start leaves no page marked as recorded.
    // Sound and words stay empty until the recorder reports its path.
    m_recording = {fileName, pagePath, QString(), QString(), voice};
    return true;
}

// The check does not start here but when the recorder emits finished().
void PageNarrator::stop()
{
    m_recorder->stop();
}

void PageNarrator::cancel()
{
    m_recorder->cancel();
    m_recording = Job();
}

bool PageNarrator::isRecording() const
{
    return m_recorder->isRecording();
}

qint64 PageNarrator::elapsedMs() const
{
    return m_recorder->elapsedMs();
}

void PageNarrator::choose(
    const QString &fileName, const QString &pagePath, const QString &soundPath, const Voice &voice)
{
    // The timeline goes to the cache, never beside the teacher's file.
    QDir().mkpath(cacheFolder());
    check({fileName, pagePath, soundPath,
        cacheFolder() + u'/' + newName() + QStringLiteral(".narration.words"), voice});
}

// Each call adds one to m_jobs and is matched by one finishJob(), either after refused() or after
// wordsFound().
void PageNarrator::check(const Job &job)
{
    ++m_jobs;
    // The background work gets its own copy of the path and does not touch this object.
    const QString sound = job.sound;
    whenDone(this, inBackground<SoundFile::Result>([sound] {
        SoundFile::Result result = SoundFile::read(sound, SoundFeatures::SampleRate);
        // Asked only of a sound that could be read, so a read error keeps its own message.
        if (result.isValid() && NarrationSource::kindOf(sound).isEmpty())
            result.error = tr("%1 is not a WAV, FLAC, Ogg, Opus, MP3 or M4A file.")
                               .arg(QFileInfo(sound).fileName());
        return result;
    }),
        [this, job](const SoundFile::Result &result) {
            if (!result.isValid()) {
                emit refused(job.fileName, result.error);
                finishJob();
                return;
            }
            NarrationSource narration;
            narration.sound = job.sound;
            narration.aligning = true;
            emit accepted(job.fileName, narration);
            // The text as the player's view gives it, then the words in the background.
            m_texts->read(
                job.pagePath, [this, job, samples = result.samples](const QString &text, bool) {
                    // Called whether or not the page gave text, so the job still reaches
                    // wordsFound() and is counted off.
                    align(job, text, samples);
                });
        });
}

void PageNarrator::align(const Job &job, const QString &text, const QByteArray &samples)
{
    whenDone(this, inBackground<NarrationSource>([job, text, samples] {
        const NarrationAligner::Result found = NarrationAligner::align(text,
            SoundFeatures::resampled(samples, SoundFeatures::SampleRate), job.voice.number,
            job.voice.rate);
        NarrationSource narration;
        narration.sound = job.sound;
        narration.notice = found.notice;
        QString error;
        // The path is handed on only when the timeline was written. A notice from the aligner is
        // kept in preference to the save error.
        if (found.timeline.save(job.words, &error))
            narration.words = job.words;
        else if (narration.notice.isEmpty())
            narration.notice = error;
        return narration;
    }),
        [this, job](const NarrationSource &narration) {
            // This narration was made anew with aligning false, which ends the state accepted()
            // announced. isBusy() is still true while the receivers run.
            emit wordsFound(job.fileName, narration);
            finishJob();
        });
}

// With two checks under way the first to end takes m_jobs from 2 to 1 silently; the second takes
// it to 0 and emits idle().
void PageNarrator::finishJob()
{
    if (--m_jobs == 0)
        emit idle();
}
