#include "ClickSounds.h"

#include "PulseOutput.h"
#include "WaveSound.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <map>
#include <memory>

namespace {

// A new stream joins a sink that has already mixed a little ahead, and that
// stretch is not played again (a null sink's monitor misses it): a little
// silence first keeps a click's attack whole.
constexpr qint64 LeadMs = 30;

// A server that went away is looked for again at most this often, so that
// hovering over buttons never waits on a missing server time after time.
constexpr qint64 RetryMs = 5000;

// Each sound on a libpulse stream of its own, as the agent's speech plays:
// every play is heard, however quickly one follows another (Qt's sound effect
// drops some), and a sound server that restarts is found again.
class PulseSounds : public ClickSounds
{
public:
    PulseSounds()
    {
        m_feeder.setInterval(10);
        QObject::connect(&m_feeder, &QTimer::timeout, &m_feeder, [this] { feedAll(); });
    }

    void preload(const QStringList &paths) override
    {
        for (const QString &path : paths) {
            if (Sound *sound = find(path))
                audible(*sound);
        }
    }

    void play(const QString &path, bool wait) override
    {
        Sound *sound = find(path);
        if (!sound || !audible(*sound))
            return;
        PulseOutput &output = *sound->output;
        // A sound played again starts over, as the click of the next button does.
        output.discard();
        output.restartClock();
        const qint64 lead = qint64(sound->wave.sampleRate()) * 2 * LeadMs / 1000;
        sound->pending = QByteArray(lead - lead % 2, '\0') + sound->wave.samples()
            + QByteArray(output.tailBytes(), '\0');
        feed(*sound);
        if (!sound->pending.isEmpty())
            m_feeder.start();
        if (wait)
            waitForEnd(*sound);
    }

private:
    struct Sound
    {
        WaveSound wave;
        std::unique_ptr<PulseOutput> output;
        QByteArray pending; // not yet taken by the output
        QElapsedTimer lastTry;
    };

    // The sound of a file, read on first use; nullptr for a file that holds none.
    Sound *find(const QString &path)
    {
        auto found = m_sounds.find(path);
        if (found == m_sounds.end()) {
            auto sound = std::make_unique<Sound>();
            if (!sound->wave.read(path))
                sound.reset();
            found = m_sounds.emplace(path, std::move(sound)).first;
        }
        return found->second.get();
    }

    bool audible(Sound &sound)
    {
        if (sound.output && sound.output->isAudible())
            return true;
        if (sound.lastTry.isValid() && sound.lastTry.elapsed() < RetryMs)
            return false;
        sound.lastTry.start();
        sound.output = std::make_unique<PulseOutput>(QByteArray(), sound.wave.sampleRate());
        return sound.output->isOpen();
    }

    static void feed(Sound &sound)
    {
        if (sound.pending.isEmpty() || !sound.output)
            return;
        const qint64 taken = sound.output->write(sound.pending);
        sound.pending.remove(0, taken);
        if (!sound.output->isAudible())
            sound.pending.clear();
    }

    void feedAll()
    {
        bool more = false;
        for (auto &[path, sound] : m_sounds) {
            if (sound) {
                feed(*sound);
                more = more || !sound->pending.isEmpty();
            }
        }
        if (!more)
            m_feeder.stop();
    }

    void waitForEnd(Sound &sound)
    {
        const qint64 length = LeadMs + sound.wave.lengthMs();
        QElapsedTimer since;
        since.start();
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            feed(sound);
            // Bounded: a stalled server must not hold the click for long.
            if (!sound.output->isAudible() || sound.output->playedMs() >= length
                || since.elapsed() > length + 500)
                loop.quit();
        });
        tick.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    std::map<QString, std::unique_ptr<Sound>> m_sounds;
    QTimer m_feeder;
};

ClickSounds *installed = nullptr;

} // namespace

void ClickSounds::preload(const QStringList &) { }

ClickSounds &ClickSounds::current()
{
    if (installed)
        return *installed;
    // Never destroyed: the sound server's threads are gone before static objects go.
    static auto *sounds = new PulseSounds;
    return *sounds;
}

void ClickSounds::install(ClickSounds *sounds)
{
    installed = sounds;
}
