#pragma once

#include <QCoreApplication>
#include <QString>

typedef struct _GstElement GstElement;

// A GStreamer pipeline that makes a file: built from a description, run to its
// end on the caller's thread, its first error kept as a sentence for the user.
class MediaPipeline
{
    Q_DECLARE_TR_FUNCTIONS(MediaPipeline)

public:
    // False, with error(), when GStreamer or an element the description names
    // is missing.
    bool build(const QString &description);
    ~MediaPipeline();

    GstElement *element(const char *name) const;
    GstElement *pipeline() const { return m_pipeline; }

    // Plays until the end of the stream; false, with error(), on the first error.
    bool run();
    QString error() const { return m_error; }

    // Whether GStreamer can be used at all; false, with *error, when not.
    static bool init(QString *error);

private:
    GstElement *m_pipeline = nullptr;
    QString m_error;
};
