/*
 * Plays click sounds through one QSoundEffect per path, loaded on first use and kept in a map for
 * later clicks. A play may wait twice in a local event loop, first for loading and then, if asked,
 * for the end of the sound. One timer bounds both waits, so a sound that never reports back cannot
 * hang the caller. Sounds that fail to load are skipped silently.
 */
#include "ClickSounds.h"

#include <QEventLoop>
#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <map>
#include <memory>

namespace {

// Length of a RIFF wave file in milliseconds, from its header; -1 when unknown.
int waveLengthMs(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Only the start of the file is searched; a data chunk that begins beyond it leaves the length
    // unknown.
    const QByteArray head = f.read(4096);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    for (qsizetype at = 12; at + 8 <= head.size();) {
        const QByteArray id = head.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + at + 4);
        // The byte rate lies 8 bytes into the chunk's body, which itself follows 8 bytes of name
        // and size.
        if (id == "fmt " && at + 20 <= head.size())
            byteRate = qFromLittleEndian<quint32>(head.constData() + at + 16);
        // The format chunk must have come first. For example, 44100 bytes at 88200 bytes a second
        // give 500 ms.
        if (id == "data")
            return byteRate ? int(qint64(size) * 1000 / byteRate) : -1;
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return -1;
}

class EffectSounds : public ClickSounds
{
public:
    void play(const QString &path, bool wait) override
    {
        Sound &sound = m_sounds[path];
        if (!sound.effect) {
            sound.effect = std::make_unique<QSoundEffect>();
            sound.effect->setSource(QUrl::fromLocalFile(path));
            sound.lengthMs = waveLengthMs(path);
        }
        QSoundEffect *effect = sound.effect.get();
        if (effect->status() == QSoundEffect::Error)
            return;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (effect->status() != QSoundEffect::Ready) {
            // The first use loads the file; a few milliseconds for a click.
            QObject::connect(effect, &QSoundEffect::statusChanged, &loop, &QEventLoop::quit);
            limit.start(500);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            // Cut off here so that a later status change cannot end the wait for the sound below.
            QObject::disconnect(effect, &QSoundEffect::statusChanged, &loop, nullptr);
            if (effect->status() != QSoundEffect::Ready)
                return;
        }
        // A click that comes while the same sound still plays starts it again from the beginning.
        effect->stop();
        effect->play();
        // The effect lives on in the map, so it keeps playing after this return.
        if (!wait)
            return;
        QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&loop, effect] {
            if (!effect->isPlaying())
                loop.quit();
        });
        // An unknown length of -1 is raised to 50, giving a limit of 300 ms; long sounds are cut
        // to 5250 ms of waiting.
        limit.start(qBound(50, sound.lengthMs, 5000) + 250);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(effect, &QSoundEffect::playingChanged, &loop, nullptr);
    }

private:
    struct Sound
    {
        std::unique_ptr<QSoundEffect> effect;
        int lengthMs = -1;
    };
    std::map<QString, Sound> m_sounds;
};

ClickSounds *installed = nullptr;

} // namespace

ClickSounds &ClickSounds::current()
{
    if (installed)
        return *installed;
    // Never destroyed: the sound back end is gone before static objects go.
    static auto *sounds = new EffectSounds;
    return *sounds;
}

void ClickSounds::install(ClickSounds *sounds)
{
    installed = sounds;
}
