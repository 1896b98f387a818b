/*
 * Makes narrations as samples together with the place and time of their words, so that an
 * aligner's answer can be held against known ones. One maker takes the word times from the speech
 * recording itself. The other runs flite sentence by sentence and works the times out from the
 * phone lengths it prints, using the dictionary's phone counts to tell where one word ends and the
 * next begins. Both build the clean sound first and derive the heard one from it at the end,
 * sample for sample, so a word's time holds for both.
 */
#include "NarrationSamples.h"

#include "SentenceSplitter.h"
#include "SoundFeatures.h"
#include "SpeechRecording.h"
#include "SphinxAlignment.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NarrationSamples {

namespace {

// A small room: three reflections, and a noise floor about 40 dB down.
std::vector<qint16> inARoom(const std::vector<qint16> &clean)
{
    // Delays are in samples: at 16 kHz, 368 is 23 ms, 816 is 51 ms and 1552 is 97 ms.
    const std::pair<int, float> echoes[] {{368, 0.35f}, {816, 0.2f}, {1552, 0.1f}};
    std::vector<qint16> out(clean.size());
    // The fixed seed gives the same noise on every run, so figures from two runs can be compared.
    quint32 seed = 12345;
    for (size_t i = 0; i < clean.size(); ++i) {
        // The echoes are added from the clean samples, not from the output, so a reflection is not
        // reflected again.
        float v = clean[i];
        for (const auto &[delay, gain] : echoes)
            if (i >= size_t(delay))
                v += gain * clean[i - size_t(delay)];
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed become a value from 0 up to 1, which a float holds exactly;
        // shifted and scaled, the noise lies between -500 and 500.
        v += (float(seed >> 8) / float(1 << 24) - 0.5f) * 1000.0f;
        // Echoes can add up to 1.65 times the peak, beyond 16 bits, so the sum is clamped before
        // it is narrowed.
        out[i] = qint16(std::clamp(v, -32768.0f, 32767.0f));
    }
    return out;
}

// Fills starts in step with the returned words. It appends without clearing, so the caller passes
// an empty vector.
std::vector<QString> wordsOf(const QString &sentence, std::vector<qsizetype> &starts)
{
    std::vector<QString> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, sentence);
    qsizetype from = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype to = finder.position();
        // Only a boundary that ends a word yields one; those after spaces and punctuation just
        // move the start on. In "rain or" the boundaries 4, 5 and 7 give "rain" at 0 and "or" at
        // 5.
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            words.push_back(sentence.mid(from, to - from));
            starts.push_back(from);
        }
        from = to;
    }
    return words;
}

// Phones per dictionary word, read once on first use. If the file cannot be opened the table stays
// empty, and flite's narrations then carry no word times.
const QHash<QByteArray, int> &phoneCounts()
{
    static const QHash<QByteArray, int> counts = [] {
        QHash<QByteArray, int> c;
        QFile dict(QStringLiteral(ORVANTA_SPHINX_MODEL_DIR "/en-us/cmudict-en-us.dict"));
        if (dict.open(QIODevice::ReadOnly))
            while (!dict.atEnd()) {
                const QList<QByteArray> f = dict.readLine().simplified().split(' ');
                // A line is a word followed by its phones, so "water W AO T ER" counts 4. Forms
                // with a bracket, such as "word(2)", are further pronunciations and would
                // overwrite the first one's count.
                if (f.size() > 1 && !f[0].contains('('))
                    c.insert(f[0], int(f.size() - 1));
            }
        return c;
    }();
    return counts;
}

// flite writes plain 16-bit mono WAVE files, at 8 or 16 kHz by voice.
std::vector<qint16> wavSamples(const QByteArray &wav)
{
    const qsizetype data = wav.indexOf("data");
    // A header of 44 bytes is the least expected, which also makes the read at byte 24 stay inside
    // the data.
    if (data < 0 || wav.size() < 44)
        return {};
    int rate = 0;
    // The sample rate stands at byte 24 of the header; the samples begin 8 bytes after the "data"
    // tag, past the tag and its length.
    memcpy(&rate, wav.constData() + 24, 4);
    return SoundFeatures::resampled(wav.mid(data + 8), rate);
}

} // namespace

// A word here that the dictionary lacks costs flite's narration the word times of its whole
// sentence.
QStringList englishTexts()
{
    return {
        QStringLiteral("The water cycle is the path that all water follows as it moves around "
                       "our planet. Water in the oceans is warmed by the sun and rises into the "
                       "air as vapour. High above the ground the vapour cools down and forms "
                       "clouds. When the drops in a cloud grow heavy, they fall back to the earth "
                       "as rain or snow."),
        QStringLiteral("Plants need light, water and air to grow. Their leaves take in carbon "
                       "dioxide and give out oxygen, which animals breathe. The roots hold the "
                       "plant in the soil and drink the water it needs. Without plants there "
                       "would be no food for any animal on land."),
        QStringLiteral("A volcano is an opening in the crust of the earth. Deep below, the rock "
                       "is so hot that it melts into magma. When the pressure grows too strong, "
                       "the magma pushes up and flows out as lava. Some volcanoes sleep for "
                       "thousands of years before they wake again."),
        QStringLiteral("Our class measured the temperature of the pond every morning for three "
                       "weeks. The water was always colder than the air, but it changed more "
                       "slowly. On the windy days the surface was rough and the frogs stayed "
                       "hidden. We think the pond keeps its warmth because water stores heat "
                       "well."),
    };
}

QStringList frenchTexts()
{
    return {
        QStringLiteral("Le cycle de l'eau est le chemin que suit toute l'eau de notre planète. "
                       "Le soleil chauffe la mer et l'eau monte dans l'air sous forme de vapeur. "
                       "Plus haut, la vapeur se refroidit et forme des nuages. Quand les gouttes "
                       "deviennent lourdes, elles tombent en pluie ou en neige."),
        QStringLiteral("Les plantes ont besoin de lumière, d'eau et d'air pour grandir. Leurs "
                       "feuilles prennent le gaz carbonique et rejettent l'oxygène que les "
                       "animaux respirent. Les racines tiennent la plante dans la terre et "
                       "boivent l'eau dont elle a besoin."),
    };
}

// The recording's word times are in milliseconds, so they stay true after the resampling.
Narration espeak(const QString &name, const QString &text, const QByteArray &voice, int rate)
{
    Narration n;
    n.name = name;
    n.text = text;
    const SpeechRecording recording = SpeechRecording::record(text, voice, rate);
    n.clean = SoundFeatures::resampled(recording.samples(), recording.sampleRate());
    n.heard = inARoom(n.clean);
    for (const HeardWord &w : recording.words())
        n.words.push_back({w.start, w.ms});
    return n;
}

Narration flite(const QString &name, const QString &text, const QString &voice)
{
    Narration n;
    n.name = name;
    n.text = text;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("flite"));
    QTemporaryDir dir;
    // The narration goes back with its name but no sound, which the caller can tell by the empty
    // heard samples.
    if (program.isEmpty() || !dir.isValid())
        return n;
    // Silence of 0.3 s put after each sentence, 4800 samples at 16 kHz.
    constexpr int Gap = SoundFeatures::SampleRate * 3 / 10;
    SentenceSplitter splitter(text);
    for (QString sentence = splitter.next(); !sentence.isEmpty(); sentence = splitter.next()) {
        const qsizetype sentenceStart = splitter.lastStart();
        QProcess flite;
        const QString wav = dir.filePath(QStringLiteral("s.wav"));
        flite.start(program,
            {QStringLiteral("-voice"), voice, QStringLiteral("-psdur"), QStringLiteral("-t"),
                sentence, QStringLiteral("-o"), wav});
        // One failed sentence gives up the whole narration, since a gap in the sound would no
        // longer match the text.
        if (!flite.waitForFinished(60000) || flite.exitCode() != 0)
            return {};
        QFile file(wav);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const std::vector<qint16> audio = wavSamples(file.readAll());
        // Taken before this sentence's sound is appended, so it counts the earlier sentences and
        // their gaps: 32000 samples and a gap of 4800 put the next sentence at 2300 ms.
        const qint64 offsetMs = qint64(n.clean.size()) * 1000 / SoundFeatures::SampleRate;

        // "pau:0.220 dh:0.254 ..." gives each phone's end; a word starts where
        // the phone before its first ends.
        std::vector<std::pair<QByteArray, double>> phones;
        for (const QByteArray &item : flite.readAllStandardOutput().simplified().split(' ')) {
            const qsizetype colon = item.indexOf(':');
            if (colon > 0)
                phones.push_back({item.left(colon), item.mid(colon + 1).toDouble()});
        }
        std::vector<qsizetype> starts;
        const std::vector<QString> words = wordsOf(sentence, starts);
        std::vector<Word> found;
        size_t p = 0;
        bool lost = false;
        for (size_t k = 0; k < words.size() && !lost; ++k) {
            while (p < phones.size() && phones[p].first == "pau")
                ++p;
            // A word missing from the dictionary gives -1. Without its count the following words
            // cannot be found among the phones, so the sentence is given up.
            const int count = phoneCounts().value(SphinxAlignment::dictionaryForm(words[k]), -1);
            if (count <= 0 || p + size_t(count) > phones.size()) {
                lost = true;
                break;
            }
            const double startS = p > 0 ? phones[p - 1].second : 0.0;
            // The place is counted in the whole text, not in the sentence, because the aligner's
            // words are matched by it. With "pau:0.220 dh:0.254" the first word starts 220 ms
            // after the offset.
            found.push_back({sentenceStart + starts[k], offsetMs + qint64(startS * 1000)});
            p += size_t(count);
        }
        while (p < phones.size() && phones[p].first == "pau")
            ++p;
        // Where flite said the words otherwise than the dictionary, the places drift: none kept.
        if (!lost && p == phones.size())
            n.words.insert(n.words.end(), found.begin(), found.end());
        // The sound is kept even when the word times were dropped, so the later sentences' offsets
        // still hold.
        n.clean.insert(n.clean.end(), audio.begin(), audio.end());
        n.clean.insert(n.clean.end(), Gap, 0);
    }
    n.heard = inARoom(n.clean);
    return n;
}

} // namespace NarrationSamples
