#pragma once

#include <QString>
#include <QWidget>
#include <array>

// The agent's voice and its speaking mouth.
// (Placeholder: keeps the settings but makes no sound yet.)
class SpeechControl : public QWidget
{
    Q_OBJECT
public:
    explicit SpeechControl(QWidget *parent = nullptr);
    ~SpeechControl() override;

    // Returns at once; the text is spoken while the caller goes on.
    void speak(const QString &text);
    void pause();
    void resume();
    // Stops and discards everything spoken or queued.
    void reset();

    int voiceCount() const;
    // Voices are numbered from 1.
    int voice() const { return m_voice; }
    bool setVoice(int number, QString *error = nullptr);
    // Words per minute.
    int speed() const { return m_speed; }
    void setSpeed(int wordsPerMinute);

    // The eight mouth display settings, in the order an agent file stores them.
    void setMouthSettings(const std::array<qint16, 8> &settings) { m_mouth = settings; }
    std::array<qint16, 8> mouthSettings() const { return m_mouth; }

    bool isSpeaking() const { return m_speaking; }
    bool isPaused() const { return m_paused; }

private:
    int m_voice = 1;
    int m_speed = 175;
    bool m_speaking = false;
    bool m_paused = false;
    std::array<qint16, 8> m_mouth{};
};
