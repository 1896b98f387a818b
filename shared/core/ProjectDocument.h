#pragma once

#include "ProjectPage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class ProjectReader;
class ProjectWriter;
class QIODevice;
class RecordValue;

// A whole project file held by name: records 1 to 13 and the page list. The
// authoring tool edits and builds through it; tools and tests write with it.
class ProjectDocument
{
public:
    QString title;
    QString secondTitle;
    // Bare file names in the data folder; "" for none.
    QString welcomePage;
    QString startVideo;
    QString music;
    QString backgroundPicture;
    // Colour numbers: red in the lowest byte, then green, then blue.
    qint32 titleColour = 0;
    qint32 shadowColour = 0;
    qint32 secondTitleColour = 0;
    qint32 backgroundColour = 0;
    // Relative to the application folder.
    QString agentFile;
    // The voice's number as text, "1" for the first.
    QString voice;
    double speed = 0;
    ProjectPageList pages;

    // False, with errorString() naming the file and the record, when the file
    // cannot be read, a record is damaged, or a colour holds no number.
    bool read(const QString &path);
    // The same from a device open for reading; messages name it as `name`.
    bool read(QIODevice *device, const QString &name);
    // Replaces the file atomically; the earlier file stays when anything fails,
    // also when a text does not fit its record.
    bool write(const QString &path);

    // A text that does not fit its record, by its record number, with the reason
    // for the user (StoredText).
    struct TextProblem
    {
        int record = 0;
        QString message;
    };
    // Every text record checked, in record order: at most 124 bytes in
    // Windows-1252, and only characters that code page has.
    QList<TextProblem> textProblems() const;
    // "" when all fit; otherwise one message for the user that lists every text
    // that does not.
    QString checkTexts() const;

    // The file's bytes, or nothing (with errorString()) when a text does not fit.
    std::optional<QByteArray> encode();

    QString errorString() const { return m_error; }

    // A record's value as a 32-bit number the way the tool converts it: numbers
    // and numeric texts convert, an empty value is 0, any other text fails.
    static std::optional<qint32> toInteger(const RecordValue &value);

private:
    bool fill(ProjectWriter &writer);
    bool read(ProjectReader &reader);

    QString m_error;
};
