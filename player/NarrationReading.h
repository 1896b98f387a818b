#pragma once

#include "NarrationTimeline.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// Gets a page's recorded narration ready to be heard in place of the agent's
// own voice: its sound at the speech's rate, and its timeline, the one kept
// beside it when it still fits the page's text. A narration without one is
// heard at once with the mouth following its loudness and no words marked,
// while its words are found in the background for its next reading. Reading
// the file and finding the words run off the UI thread.
class NarrationReading : public QObject
{
    Q_OBJECT
public:
    explicit NarrationReading(QObject *parent = nullptr);
    ~NarrationReading() override;

    // Replaces any preparation still running; ready() or failed() follows.
    void prepare(const QString &narrationPath, const QString &text, int voiceNumber, int rate,
        int sampleRate);
    // Drops the preparation running, if any: neither signal follows for it.
    void cancel();

signals:
    void ready(const QByteArray &samples, const NarrationTimeline &timeline);
    void failed(const QString &message);

private:
    struct Prepared
    {
        QByteArray samples;
        NarrationTimeline timeline;
        QString error;
        bool needsWords = false;
    };
    void prepared(const QString &path, const QString &text, int voiceNumber, int rate,
        int sampleRate, const Prepared &result);
    void findWords(const QString &path, const QString &text, int voiceNumber, int rate,
        int sampleRate, const QByteArray &samples);

    int m_serial = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    // Words found in this run, by narration: the data folder is not ours to write.
    QHash<QString, NarrationTimeline> m_found;
    QHash<QString, bool> m_finding;
};
