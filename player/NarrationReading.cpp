/*
 * Prepares a recorded narration in two stages on the global thread pool, with every result handed
 * back to this object's thread through a future watcher. prepare() reads the sound and takes the
 * first timeline that fits the text: one found earlier in this run, then the words file, then a
 * loudness-only one. In the last case findWords() starts a second, slower job whose timeline goes
 * into m_found for a later prepare(). A serial number and a shared cancel flag separate the
 * current preparation from those it replaced.
 */
#include "NarrationReading.h"

#include "NarrationAligner.h"
#include "NarrationFiles.h"
#include "SoundFeatures.h"
#include "SoundFile.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

namespace {

template<typename T, typename Work> QFuture<T> inBackground(Work work)
{
    // The job shares ownership of the promise, so the promise outlives this function. The result
    // is added before finish(), so a watcher told of the end finds it there.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// A timeline found earlier counts only for the same file as it is now.
QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    return path + QLatin1Char('\n') + QString::number(info.lastModified().toMSecsSinceEpoch())
        + QLatin1Char('\n') + QString::number(info.size());
}

} // namespace

NarrationReading::NarrationReading(QObject *parent)
    : QObject(parent)
{ }

NarrationReading::~NarrationReading()
{
    cancel();
}

void NarrationReading::cancel()
{
    // The new serial makes a finished but undelivered preparation stale, and the flag tells a
    // running read to stop. Both are needed, as the read may end before it sees the flag.
    ++m_serial;
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
}

void NarrationReading::prepare(
    const QString &narrationPath, const QString &text, int voiceNumber, int rate, int sampleRate)
{
    cancel();
    const int serial = m_serial;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // The job holds its own reference to the flag, because cancel() and prepared() reset the
    // member while a job may still be using it.
    const auto stop = m_cancel;
    const auto found = m_found.constFind(keyOf(narrationPath));
    const bool known = found != m_found.constEnd() && found->isFor(text);
    // Copied here so that the job never touches m_found, which belongs to this object's thread.
    const NarrationTimeline knownTimeline = known ? *found : NarrationTimeline();

    auto *watcher = new QFutureWatcher<Prepared>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
        [this, watcher, serial, narrationPath, text, voiceNumber, rate, sampleRate] {
            watcher->deleteLater();
            QFuture<Prepared> future = watcher->future();
            // A stale job still gets here, but neither signal is emitted for it.
            if (serial == m_serial && future.resultCount() > 0)
                prepared(narrationPath, text, voiceNumber, rate, sampleRate, future.takeResult());
        });
    // Captures values only, not this, so a job that outlasts the object touches none of its
    // members.
    watcher->setFuture(inBackground<Prepared>([=] {
        Prepared result;
        const SoundFile::Result sound = SoundFile::read(narrationPath, sampleRate, stop.get());
        if (!sound.isValid()) {
            result.error = sound.error;
            return result;
        }
        result.samples = sound.samples;
        if (known) {
            result.timeline = knownTimeline;
            return result;
        }
        QString ignored;
        if (result.timeline.load(NarrationFiles::wordsPath(narrationPath), &ignored)
            && result.timeline.isFor(text))
            return result;
        // Heard at once with the mouth alone; the words come later.
        result.timeline = NarrationTimeline();
        result.timeline.setText(text);
        NarrationAligner::addLoudnessMouth(
            result.timeline, SoundFeatures::resampled(result.samples, sampleRate));
        result.needsWords = true;
        return result;
    }));
}

void NarrationReading::prepared(const QString &path, const QString &text, int voiceNumber, int rate,
    int sampleRate, const Prepared &result)
{
    m_cancel.reset();
    if (!result.error.isEmpty()) {
        emit failed(result.error);
        return;
    }
    if (result.needsWords)
        findWords(path, text, voiceNumber, rate, sampleRate, result.samples);
    emit ready(result.samples, result.timeline);
}

void NarrationReading::findWords(const QString &path, const QString &text, int voiceNumber,
    int rate, int sampleRate, const QByteArray &samples)
{
    const QString key = keyOf(path);
    // One search per file state at a time: a page shown again while its words are still being
    // found starts no second job.
    if (m_finding.value(key))
        return;
    m_finding.insert(key, true);
    auto *watcher = new QFutureWatcher<NarrationTimeline>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        // Removed even when there is no result, so that a later reading can try again. cancel()
        // does not stop this search, since its timeline is useful whichever page is shown by then.
        m_finding.remove(key);
        QFuture<NarrationTimeline> future = watcher->future();
        if (future.resultCount() > 0)
            m_found.insert(key, future.takeResult());
    });
    watcher->setFuture(inBackground<NarrationTimeline>([=] {
        return NarrationAligner::align(
            text, SoundFeatures::resampled(samples, sampleRate), voiceNumber, rate)
            .timeline;
    }));
}
