#pragma once

#include "MediaPipeline.h"

#include <QObject>
#include <QString>
#include <QTimer>

// Records the sound server's default input into an Ogg Opus file, telling
// the level about ten times a second for a meter. The file appears under its
// name only when the recording is stopped and whole; a cancelled or failed
// one leaves nothing.
class NarrationRecorder : public QObject
{
    Q_OBJECT
public:
    explicit NarrationRecorder(QObject *parent = nullptr);
    ~NarrationRecorder() override;

    // False, with a message, when recording cannot begin.
    bool start(const QString &path, QString *error);
    // Ends the file; finished() or failed() follows within a moment.
    void stop();
    // Ends at once and leaves no file.
    void cancel();

    bool isRecording() const { return m_pipeline.pipeline() != nullptr; }
    qint64 elapsedMs() const;

signals:
    // The loudest channel's level in decibels below full scale (0 the loudest).
    void levelChanged(double decibels);
    void finished(const QString &path);
    void failed(const QString &message);

private:
    void poll();
    void close(bool keep);

    MediaPipeline m_pipeline;
    QString m_path;
    QString m_part;
    bool m_stopping = false;
    QTimer m_poll;
    QTimer m_stopLimit;
};
