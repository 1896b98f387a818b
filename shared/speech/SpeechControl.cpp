#include "SpeechControl.h"

SpeechControl::SpeechControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

SpeechControl::~SpeechControl() = default;

void SpeechControl::speak(const QString &text)
{
    m_speaking = !text.trimmed().isEmpty();
}

void SpeechControl::pause()
{
    m_paused = true;
}

void SpeechControl::resume()
{
    m_paused = false;
}

void SpeechControl::reset()
{
    m_speaking = false;
    m_paused = false;
}

int SpeechControl::voiceCount() const
{
    return 1;
}

bool SpeechControl::setVoice(int number, QString *error)
{
    if (number < 1 || number > voiceCount()) {
        if (error)
            *error = tr("There is no voice number %1.").arg(number);
        return false;
    }
    m_voice = number;
    return true;
}

void SpeechControl::setSpeed(int wordsPerMinute)
{
    m_speed = qBound(80, wordsPerMinute, 450);
}
