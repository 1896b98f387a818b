#pragma once

#include <QCoreApplication>
#include <QString>

typedef struct _GstElement GstElement;
typedef struct _GstBuffer GstBuffer;

// A GStreamer pipeline held whole, run on the caller's thread: built from a
// description (a description that cannot be built names the element at
// fault), fed through its sources without ever blocking on a stopped
// pipeline, and its first error kept as a sentence for the user.
class MediaPipeline
{
    Q_DECLARE_TR_FUNCTIONS(MediaPipeline)

public:
    MediaPipeline() = default;
    ~MediaPipeline();
    MediaPipeline(const MediaPipeline &) = delete;
    MediaPipeline &operator=(const MediaPipeline &) = delete;

    // From a gst-launch description; false, with error(), when GStreamer
    // cannot start or an element is missing or cannot be set as described.
    bool build(const QString &description);
    // One element as the whole pipeline (playbin); false, with error(), when
    // GStreamer cannot start or the element is not installed.
    bool make(const char *factory);
    // A bin from a description, its unlinked pads made its own, for the
    // caller to place (floating); null, with *error, as build() fails.
    static GstElement *bin(const QString &description, QString *error);

    // Borrowed: the pipeline keeps its own reference.
    GstElement *element(const char *name) const;
    GstElement *pipeline() const { return m_pipeline; }

    // Sets it playing; false, with error() when GStreamer told why.
    bool start();
    // Whether an error has come; it is then error(). Notes the end too.
    bool failed();
    bool ended() const { return m_ended; }
    // Into an appsrc, after waiting while more than maxWaitingBytes wait
    // there; false, with error() when GStreamer told why, once the pipeline
    // has stopped. Takes the buffer in every case.
    bool push(GstElement *source, GstBuffer *buffer, quint64 maxWaitingBytes);
    // Waits for the end of the stream; false on the first error.
    bool waitForEnd();
    // start() and waitForEnd(), then the pipeline is stopped.
    bool run();
    // Stopped and released; build() may follow.
    void close();

    QString error() const { return m_error; }
    // error(), or `otherwise` when GStreamer gave no reason.
    QString errorOr(const QString &otherwise) const;

private:
    bool adopt(GstElement *pipeline);

    GstElement *m_pipeline = nullptr;
    bool m_ended = false;
    QString m_error;
};
