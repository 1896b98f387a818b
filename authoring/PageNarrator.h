#pragma once

#include "NarrationSource.h"

#include <QObject>
#include <QString>

class NarrationRecorder;
class PageTextReader;

// Makes step 3's narrations: records one from the sound server's default
// input into the program's cache, checks a chosen file, and finds the words
// of either once, in the background, in the page's text and the project's
// voice. Pages are known by their file name, which no two pages share. The
// teacher's own files are only ever read.
class PageNarrator : public QObject
{
    Q_OBJECT
public:
    explicit PageNarrator(QObject *parent = nullptr);
    ~PageNarrator() override;

    // The voice the player reads the project in: its number and words per minute.
    struct Voice
    {
        int number = 0;
        int rate = 175;
    };

    // Where recordings and the timelines found are kept.
    static QString cacheFolder();

    // False, with a message, when recording cannot begin.
    bool record(
        const QString &fileName, const QString &pagePath, const Voice &voice, QString *error);
    // Ends the recording; it then counts as chosen.
    void stop();
    // Ends the recording and keeps nothing.
    void cancel();
    bool isRecording() const;
    // The page being recorded; "" when none is.
    QString recordingPage() const { return m_recording.fileName; }
    qint64 elapsedMs() const;

    // Checks the file in the background: accepted() or refused() follows.
    void choose(const QString &fileName, const QString &pagePath, const QString &soundPath,
        const Voice &voice);
    // Whether a narration is still being checked or its words found.
    bool isBusy() const { return m_jobs > 0; }

signals:
    void levelChanged(double decibels);
    void recordingFailed(const QString &message);
    // The sound is the page's narration now; its words are being found.
    void accepted(const QString &fileName, const NarrationSource &narration);
    void refused(const QString &fileName, const QString &message);
    // The words of that narration (narration.sound) are found, or why not.
    void wordsFound(const QString &fileName, const NarrationSource &narration);
    void idle();

private:
    struct Job
    {
        QString fileName;
        QString pagePath;
        QString sound;
        QString words; // where its timeline goes
        Voice voice;
    };
    void check(const Job &job);
    void align(const Job &job, const QString &text, const QByteArray &samples);
    void finishJob();

    NarrationRecorder *m_recorder;
    PageTextReader *m_texts;
    Job m_recording;
    int m_jobs = 0;
};
