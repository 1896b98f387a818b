/*
 * A widget that speaks through a SpeechPlayer and paints the mouth that goes with the sound. Voice
 * and speed are kept here and handed to the player with each speak(), while playback calls and
 * questions about progress pass straight through to it. The player's signals come back the same
 * way: a new mouth shape asks for a repaint, and an error goes through setError().
 */
#include "SpeechControl.h"

#include "MouthPainter.h"
#include "SpeechEngine.h"
#include "SpeechPlayer.h"

#include <QPainter>

SpeechControl::SpeechControl(QWidget *parent)
    : QWidget(parent)
    , m_player(new SpeechPlayer(this))
    , m_speed(SpeechEngine::NormalRate)
{
    setAttribute(Qt::WA_TranslucentBackground);
    SpeechEngine &engine = SpeechEngine::instance();
    m_voice = engine.voices().defaultNumber();
    // Only stored, not signalled: nobody can be connected to this object while it is being
    // constructed.
    if (!engine.isAvailable())
        m_error = engine.errorString();
    // update() has several overloads, and qOverload<>() picks the one without arguments.
    connect(m_player, &SpeechPlayer::mouthShapeChanged, this, qOverload<>(&QWidget::update));
    connect(m_player, &SpeechPlayer::errorOccurred, this, &SpeechControl::setError);
    connect(m_player, &SpeechPlayer::heardWordChanged, this, &SpeechControl::heardWordChanged);
}

SpeechControl::~SpeechControl() = default;

void SpeechControl::speak(const QString &text)
{
    SpeechEngine &engine = SpeechEngine::instance();
    if (!engine.isAvailable()) {
        // Without an engine, blank text is no error, as there was nothing to say.
        if (!text.trimmed().isEmpty())
            setError(engine.errorString());
        return;
    }
    m_player->speak(text, engine.voices().voice(m_voice).identifier, m_speed);
}

// Needs neither the engine nor the chosen voice and speed, so it is passed on even when the engine
// is unavailable.
void SpeechControl::speakRecording(const QByteArray &samples, const NarrationTimeline &timeline)
{
    m_player->speakRecorded(samples, timeline);
}

void SpeechControl::pause()
{
    m_player->pause();
}

void SpeechControl::resume()
{
    m_player->resume();
}

void SpeechControl::reset()
{
    m_player->reset();
}

int SpeechControl::voiceCount() const
{
    return SpeechEngine::instance().voices().count();
}

// On failure the current voice stays and the reason goes to *error, if given; errorOccurred() is
// not emitted. On success *error is left as it was.
bool SpeechControl::setVoice(int number, QString *error)
{
    SpeechEngine &engine = SpeechEngine::instance();
    QString message;
    if (!engine.isAvailable())
        message = engine.errorString();
    else if (!engine.voices().contains(number))
        message = tr("There is no voice number %1; the voices are numbered 1 to %2.")
                      .arg(number)
                      .arg(engine.voices().count());
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return false;
    }
    // The player is not told here; the new voice counts from the next speak().
    m_voice = number;
    return true;
}

void SpeechControl::setSpeed(int wordsPerMinute)
{
    // A speed out of range is moved to the nearer limit without an error, and it too counts from
    // the next speak().
    m_speed = qBound(SpeechEngine::MinimumRate, wordsPerMinute, SpeechEngine::MaximumRate);
}

void SpeechControl::setMouthSettings(const std::array<qint16, 8> &settings)
{
    m_mouth = settings;
    m_style = MouthStyle::fromSettings(settings);
    // Shows the new style at once, even when no sound is playing to change the mouth's shape.
    update();
}

bool SpeechControl::isSpeaking() const
{
    return m_player->isSpeaking();
}

bool SpeechControl::isPaused() const
{
    return m_player->isPaused();
}

HeardWord SpeechControl::heardWord() const
{
    return m_player->heardWord();
}

qint64 SpeechControl::heardMs() const
{
    return m_player->heardMs();
}

// Empty for a number the catalogue does not have.
QString SpeechControl::voiceName(int number) const
{
    const VoiceCatalog &voices = SpeechEngine::instance().voices();
    return voices.contains(number) ? voices.voice(number).name : QString();
}

QString SpeechControl::voiceLanguage(int number) const
{
    const VoiceCatalog &voices = SpeechEngine::instance().voices();
    // The number is checked before the voice is looked up, and the list before front(), which must
    // not be called on an empty one.
    if (!voices.contains(number) || voices.voice(number).languages.empty())
        return QString();
    return voices.voice(number).languages.front().tag;
}

void SpeechControl::setOutputDevice(const QAudioDevice &device)
{
    m_player->setOutputDevice(device);
}

bool SpeechControl::playsOnSoundDevice() const
{
    return m_player->playsOnDevice();
}

qint64 SpeechControl::audioBytesWritten() const
{
    return m_player->audioBytesWritten();
}

// The engine's rate, whatever was passed to speakRecording().
int SpeechControl::sampleRate() const
{
    return SpeechEngine::instance().sampleRate();
}

MouthShape SpeechControl::mouthShape() const
{
    return m_player->mouthShape();
}

qint64 SpeechControl::mouthShapeMs() const
{
    return m_player->mouthShapeMs();
}

void SpeechControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The shape is asked for at paint time, so when Qt merges several updates into one repaint the
    // latest shape is drawn.
    MouthPainter::paint(painter, QRectF(rect()), m_player->mouthShape(), m_style);
}

void SpeechControl::setError(const QString &message)
{
    // Stored before the signal goes out, so the new message is already in place when slots run.
    m_error = message;
    emit errorOccurred(message);
}
