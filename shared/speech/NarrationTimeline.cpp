/*
 * Keeps a narration's words and mouth marks in time order, answers what is heard or shown at a
 * moment, and stores it all as lines of text. Additions go through addWord and addMark, which
 * never let time run back, and load uses the same two, so the binary search in wordAt holds for
 * read files as well. A digest of the text ties the timeline to its page.
 */
#include "NarrationTimeline.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// The first line of a file must equal this, so changing it makes files already saved unreadable.
constexpr char Magic[] = "orvanta-narration 1";
// A word file larger than this is not ours: an hour of speech is ~1 MB.
constexpr qint64 MaximumSize = 64 * 1024 * 1024;

} // namespace

QByteArray NarrationTimeline::digestOf(const QString &text)
{
    // Spaces as the page engine lays them out vary; the words do not.
    const QString words = text.simplified();
    // Runs of white space count as one space, so "a  b" and "a b" share a digest, while case and
    // punctuation still matter. Hex keeps it a single field on its line.
    return QCryptographicHash::hash(words.toUtf8(), QCryptographicHash::Sha1).toHex();
}

// Raises times that run back: after a word at 500, one given as 450 to 480 is stored as 500 to
// 500.
void NarrationTimeline::addWord(const Word &word)
{
    Word w = word;
    if (!m_words.empty())
        w.ms = std::max(w.ms, m_words.back().ms);
    w.endMs = std::max(w.endMs, w.ms);
    m_words.push_back(w);
}

void NarrationTimeline::addMark(qint64 ms, const MouthShape &shape)
{
    if (!m_marks.empty())
        ms = std::max(ms, m_marks.back().ms);
    // The marks are kept for saving, the eased copy for shapeAt; both must receive the same
    // adjusted time.
    m_marks.push_back({ms, shape});
    // The same easing as the synthetic voice's mouth, so both look alike.
    m_mouth.add(ms, shape);
}

// Finds the last word that starts at or before ms. Its end is not consulted, so a word stays
// current through the pause after it. Before the first word the answer is a default HeardWord.
HeardWord NarrationTimeline::wordAt(qint64 ms, int text) const
{
    const auto after = std::upper_bound(
        m_words.begin(), m_words.end(), ms, [](qint64 at, const Word &w) { return at < w.ms; });
    if (after == m_words.begin())
        return {};
    const Word &w = *(after - 1);
    HeardWord heard;
    heard.text = text;
    heard.start = w.start;
    heard.length = w.length;
    heard.sentenceStart = w.sentenceStart;
    heard.sentenceLength = w.sentenceLength;
    heard.ms = w.ms;
    return heard;
}

MouthShape NarrationTimeline::shapeAt(qint64 ms) const
{
    return m_mouth.shapeAt(ms);
}

bool NarrationTimeline::save(const QString &path, QString *error) const
{
    // QSaveFile replaces the target only on commit, so the early returns leave an existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray out;
    out += Magic;
    out += "\ntext " + m_digest + "\nmethod " + m_method.toUtf8() + "\nduration "
        + QByteArray::number(m_durationMs) + '\n';
    // The order of the fields must match the positions load reads. Load refuses negative numbers,
    // so a word needs real places in the text to be read back.
    for (const Word &w : m_words)
        out += "w " + QByteArray::number(w.ms) + ' ' + QByteArray::number(w.endMs) + ' '
            + QByteArray::number(w.start) + ' ' + QByteArray::number(w.length) + ' '
            + QByteArray::number(w.sentenceStart) + ' ' + QByteArray::number(w.sentenceLength)
            + '\n';
    // Three significant digits stay finer than the hundredth that MouthShape treats as a change.
    for (const Mark &m : m_marks)
        out += "m " + QByteArray::number(m.ms) + ' ' + QByteArray::number(m.shape.open, 'g', 3)
            + ' ' + QByteArray::number(m.shape.width, 'g', 3) + ' '
            + QByteArray::number(m.shape.teeth, 'g', 3) + ' '
            + QByteArray::number(m.shape.tongue, 'g', 3) + '\n';
    if (file.write(out) != out.size() || !file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool NarrationTimeline::load(const QString &path, QString *error)
{
    // Empties the timeline on failure, so neither earlier contents nor half a file remain.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        *this = NarrationTimeline();
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > MaximumSize)
        return fail(tr("The file is too large to be a narration's words."));
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != Magic)
        return fail(tr("The file does not hold a narration's words."));
    *this = NarrationTimeline();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split(' ');
        if (f.first().isEmpty())
            continue;
        // Shared by both readers below: one missing, malformed or negative whole number spoils the
        // line.
        bool ok = true;
        const auto number = [&](qsizetype at) {
            bool good = false;
            const qint64 v = at < f.size() ? f[at].toLongLong(&good) : 0;
            ok = ok && good && v >= 0;
            return v;
        };
        // Values out of range are pulled into 0 to 2, so 3.5 becomes 2, but infinity and NaN count
        // as damage.
        const auto real = [&](qsizetype at) {
            bool good = false;
            const float v = at < f.size() ? f[at].toFloat(&good) : 0.0f;
            ok = ok && good && std::isfinite(v);
            return std::clamp(v, 0.0f, 2.0f);
        };
        // A line of an unknown kind, or a word or mark with the wrong number of fields, is passed
        // over without an error.
        if (f.first() == "text" && f.size() == 2) {
            m_digest = f[1];
        } else if (f.first() == "method") {
            m_method = f.size() > 1 ? QString::fromUtf8(f[1]) : QString();
        } else if (f.first() == "duration") {
            m_durationMs = number(1);
        } else if (f.first() == "w" && f.size() == 7) {
            const Word w {number(1), number(2), number(3), number(4), number(5), number(6)};
            if (ok)
                addWord(w);
        } else if (f.first() == "m" && f.size() == 6) {
            const qint64 ms = number(1);
            const MouthShape shape {real(2), real(3), real(4), real(5)};
            if (ok)
                addMark(ms, shape);
        }
        if (!ok)
            return fail(tr("Line %1 of the narration's words is damaged.").arg(i + 1));
    }
    return true;
}
