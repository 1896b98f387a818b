#pragma once

#include "HeardWord.h"
#include "MouthShape.h"
#include "MouthStyle.h"

#include <QAudioDevice>
#include <QString>
#include <QWidget>
#include <array>

class NarrationTimeline;
class SpeechPlayer;

// The agent's voice and its speaking mouth (the agent window's `Mouth`).
//
// speak() returns at once; espeak-ng synthesises sentence by sentence on its own
// thread and the sound plays on the default output, or silently on a clock when
// there is no sound device. While it speaks, the control draws a cartoon mouth
// in its rectangle that follows the phoneme being heard; silent or paused, the
// mouth rests in a smile. Only the mouth is painted: the agent's face shows
// around it.
//
// The eight mouth display settings, in agent-file order (records 11 to 18).
// 0 keeps the default everywhere; colours are 15-bit, red in the lowest five
// bits, then green, then blue (value = r + 32 g + 1024 b, each 0..31):
//   [0] lip colour: the outline of the mouth and the smile line (deep rose)
//   [1] line width of the lips in pixels, 1..24 (about a tenth of the height)
//   [2] largest opening, percent of the rectangle's height, 10..100 (80)
//   [3] width of the relaxed mouth, percent of the rectangle's width, 20..100 (84)
//   [4] colour inside the open mouth (dark red)
//   [5] tooth colour (ivory); negative: no teeth drawn
//   [6] tongue colour (pink); negative: no tongue drawn
//   [7] smile, -100 (frown) .. 100 (broad grin), percent (40)
// Values outside a range are taken as its nearest end.
class SpeechControl : public QWidget
{
    Q_OBJECT
public:
    explicit SpeechControl(QWidget *parent = nullptr);
    ~SpeechControl() override;

    // Returns at once; the text is spoken while the caller goes on. Queued after
    // anything still being spoken, in the voice and speed set now.
    void speak(const QString &text);
    // Plays a recorded reading (16-bit mono at sampleRate()) in place of the
    // synthetic voice, the mouth and the heard words following its timeline.
    // It counts as the next text given to speak(); what is spoken is dropped.
    void speakRecording(const QByteArray &samples, const NarrationTimeline &timeline);
    // Halts where the speech is; allowed while silent.
    void pause();
    void resume();
    // Stops and discards everything spoken or queued, and ends a pause.
    void reset();

    // espeak-ng's voices; 0 when espeak-ng has none (errorString() says why).
    int voiceCount() const;
    // Voices are numbered from 1; the default is English.
    int voice() const { return m_voice; }
    bool setVoice(int number, QString *error = nullptr);
    // Words per minute, within what espeak-ng can do (80..450); others are clamped.
    int speed() const { return m_speed; }
    void setSpeed(int wordsPerMinute);

    // The eight mouth display settings, in the order an agent file stores them.
    void setMouthSettings(const std::array<qint16, 8> &settings);
    std::array<qint16, 8> mouthSettings() const { return m_mouth; }

    bool isSpeaking() const;
    bool isPaused() const;

    // The word being heard now, as places in the texts given to speak() (the
    // first since the last reset is text 0). None while silent; a pause holds
    // it. heardWordChanged() tells each change, also to none.
    HeardWord heardWord() const;
    // How much of the speech since it began has been heard, in milliseconds,
    // on the clock of HeardWord::ms.
    qint64 heardMs() const;

    // The name espeak-ng gives a voice, such as "English (Great Britain)".
    QString voiceName(int number) const;
    // The language a voice speaks best, as a tag such as "fr-fr"; "" when unknown.
    QString voiceLanguage(int number) const;
    // The last error of the speech engine, empty when speech works.
    QString errorString() const { return m_error; }

    // A null device speaks silently on a clock; until set, the default output.
    void setOutputDevice(const QAudioDevice &device);
    bool playsOnSoundDevice() const;
    // What tests and benchmarks watch: speech bytes handed to the output since
    // the last reset (16-bit mono at espeak-ng's rate) and the mouth drawn now.
    qint64 audioBytesWritten() const;
    int sampleRate() const;
    MouthShape mouthShape() const;
    // The moment of the speech, on heardMs()'s clock, for which the mouth took
    // its shape; -1 when a pause, a reset or the end gave it.
    qint64 mouthShapeMs() const;

signals:
    void errorOccurred(const QString &message);
    void heardWordChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setError(const QString &message);

    SpeechPlayer *m_player;
    int m_voice = 0;
    int m_speed = 175;
    std::array<qint16, 8> m_mouth {};
    MouthStyle m_style;
    QString m_error;
};
