/*
 * Turns a list of words and a recording into one time span per word by letting pocketsphinx choose
 * only where the words fall, not which words they are. The two text helpers prepare its input: one
 * spells words as the dictionary does, the other turns espeak-ng mnemonics into phones for words
 * the dictionary lacks. Alignment then loads a fresh decoder, adds the lacking words, builds the
 * grammar, runs the samples through it and reads the segments back. The words must be added before
 * the grammar that uses them is set. Every failure gives an empty list and, if the caller passed a
 * place for it, a message.
 */
#include "SphinxAlignment.h"

#include <QFileInfo>
#include <QHash>

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>

#include <memory>

namespace {

// Debian's pocketsphinx-en-us: the acoustic model and the dictionary.
QByteArray acousticModel()
{
    return QByteArrayLiteral(ORVANTA_SPHINX_MODEL_DIR "/en-us/en-us");
}

// Runs the search in force over the samples; false when it found no way through.
bool decode(ps_decoder_t *ps, const std::vector<qint16> &samples, int *score)
{
    // Start, feed and end must stay in this order: the samples go in as pieces of one utterance,
    // the last one shorter, and the result is asked for only once the utterance is closed.
    ps_start_utt(ps);
    constexpr size_t Chunk = 8000;
    for (size_t at = 0; at < samples.size(); at += Chunk)
        ps_process_raw(ps, samples.data() + at, std::min(Chunk, samples.size() - at), FALSE, FALSE);
    ps_end_utt(ps);
    return ps_get_hyp(ps, score) != nullptr;
}

QByteArray dictionary()
{
    return QByteArrayLiteral(ORVANTA_SPHINX_MODEL_DIR "/en-us/cmudict-en-us.dict");
}

// Keys are case-sensitive, as "i" and "I" are different sounds. One mnemonic may give two phones,
// parted by a space: "aI@" becomes "AY ER".
const QHash<QByteArray, QByteArray> &phoneTable()
{
    static const QHash<QByteArray, QByteArray> table {{"@", "AH"}, {"@L", "AH L"}, {"@r", "ER"},
        {"3", "ER"}, {"3:", "ER"}, {"a", "AE"}, {"a#", "AH"}, {"aa", "AA"}, {"A:", "AA"},
        {"A@", "AA R"}, {"aI", "AY"}, {"aI@", "AY ER"}, {"aI3", "AY ER"}, {"aU", "AW"},
        {"aU@", "AW ER"}, {"E", "EH"}, {"e@", "EH R"}, {"eI", "EY"}, {"i", "IY"}, {"i:", "IY"},
        {"I", "IH"}, {"I#", "IH"}, {"i@", "IH R"}, {"0", "AA"}, {"O", "AO"}, {"O:", "AO"},
        {"O@", "AO R"}, {"o@", "AO R"}, {"OI", "OY"}, {"oU", "OW"}, {"U", "UH"}, {"U@", "UH R"},
        {"u:", "UW"}, {"V", "AH"}, {"p", "P"}, {"b", "B"}, {"t", "T"}, {"d", "D"}, {"k", "K"},
        {"g", "G"}, {"f", "F"}, {"v", "V"}, {"T", "TH"}, {"D", "DH"}, {"s", "S"}, {"z", "Z"},
        {"S", "SH"}, {"Z", "ZH"}, {"h", "HH"}, {"m", "M"}, {"n", "N"}, {"N", "NG"}, {"l", "L"},
        {"r", "R"}, {"w", "W"}, {"j", "Y"}, {"tS", "CH"}, {"dZ", "JH"}, {"x", "K"}, {"*", "T"},
        {"t#", "T"}, {"n-", "N"}, {"l-", "L"}, {"r-", "R"}, {"m-", "M"}};
    return table;
}

struct Decoder
{
    cmd_ln_t *config = nullptr;
    ps_decoder_t *ps = nullptr;
    // Runs on each early return of align too, also when loading got only as far as the
    // configuration.
    ~Decoder()
    {
        if (ps)
            ps_free(ps);
        if (config)
            cmd_ln_free_r(config);
    }
};

} // namespace

bool SphinxAlignment::isAvailable()
{
    return QFileInfo(QFile::decodeName(acousticModel() + "/mdef")).isFile()
        && QFileInfo(QFile::decodeName(dictionary())).isFile();
}

QByteArray SphinxAlignment::phonesOf(const std::vector<QByteArray> &espeakPhonemes)
{
    QByteArray phones;
    for (QByteArray m : espeakPhonemes) {
        // Stress marks stand before the sound and would hide it from the table: "'aI" is looked up
        // as "aI".
        while (!m.isEmpty() && (m.front() == '\'' || m.front() == ','))
            m.remove(0, 1);
        while (!m.isEmpty() && m.back() == ';')
            m.chop(1);
        // The exact mnemonic goes first because some keys end in a digit or mark themselves: "3"
        // is ER, yet stripped it would be empty. "@2" is not a key, so it falls back to "@" and
        // gives AH.
        auto it = phoneTable().constFind(m);
        if (it == phoneTable().constEnd()) {
            // Variants carry a digit or a mark after the sound they vary.
            QByteArray plain = m;
            while (!plain.isEmpty() && (std::isdigit(uchar(plain.back())) || plain.back() == '#'))
                plain.chop(1);
            it = phoneTable().constFind(plain);
        }
        if (it == phoneTable().constEnd())
            continue;
        if (!phones.isEmpty())
            phones += ' ';
        phones += it.value();
    }
    return phones;
}

// A typographic apostrophe becomes a plain one, and apostrophes at either end go: "Don’t" gives
// "don't", "dogs'" gives "dogs", and "1984" gives an empty form. Letters outside a to z are
// dropped.
QByteArray SphinxAlignment::dictionaryForm(const QString &word)
{
    QByteArray form;
    for (const QChar c : word.toLower()) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            form += char(c.unicode());
        else if ((c == QLatin1Char('\'') || c == QChar(0x2019)) && !form.isEmpty())
            form += '\'';
    }
    while (form.endsWith('\''))
        form.chop(1);
    return form;
}

std::vector<SphinxAlignment::Span> SphinxAlignment::align(const std::vector<QByteArray> &words,
    const std::vector<QByteArray> &pronunciations, const std::vector<qint16> &samples,
    QString *error)
{
    // Kept in locals so that the pointers handed to cmd_ln_init stay valid during the call.
    const QByteArray hmm = acousticModel();
    const QByteArray dict = dictionary();
    Decoder decoder;
    decoder.config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-dict",
        dict.constData(), "-logfn", "/dev/null", "-remove_silence", "no", nullptr);
    if (decoder.config)
        decoder.ps = ps_init(decoder.config);
    if (!decoder.ps) {
        if (error)
            *error = QStringLiteral("The English speech model could not be loaded.");
        return {};
    }

    // One path through the grammar: the words in the text's order, with
    // silences and breaths allowed between them.
    QByteArray grammar = "#JSGF V1.0;\ngrammar narration;\npublic <text> =";
    // Indices into words of those that entered the grammar. For "the", "", "cat" it holds 0 and 2,
    // so the second word heard is stored in span 2.
    std::vector<size_t> placed;
    for (size_t i = 0; i < words.size(); ++i) {
        const QByteArray &w = words[i];
        if (w.isEmpty())
            continue;
        // The lookup returns an allocated string, needed only as a yes or no and freed at once. A
        // word added below is found here when it comes again, so its first pronunciation serves
        // all its repeats.
        char *known = ps_lookup_word(decoder.ps, w.constData());
        const bool inDictionary = known != nullptr;
        ckd_free(known);
        if (!inDictionary) {
            const QByteArray phones = i < pronunciations.size() ? pronunciations[i] : QByteArray();
            if (phones.isEmpty()
                || ps_add_word(decoder.ps, w.constData(), phones.constData(), FALSE) < 0)
                continue;
        }
        // Words go in unescaped, so they must hold no JSGF syntax; the output of dictionaryForm
        // holds none.
        grammar += ' ' + w;
        placed.push_back(i);
    }
    grammar += ";\n";
    if (placed.empty()) {
        if (error)
            *error = QStringLiteral("None of the page's words can be said in English.");
        return {};
    }
    if (ps_set_jsgf_string(decoder.ps, "narration", grammar.constData()) < 0
        || ps_set_search(decoder.ps, "narration") < 0) {
        if (error)
            *error = QStringLiteral("The page's words could not be made into a grammar.");
        return {};
    }
    int score = 0;
    if (!decode(decoder.ps, samples, &score)) {
        if (error)
            *error = QStringLiteral("The recording does not follow the page's text.");
        return {};
    }

    // Words left out of the grammar keep the default -1 times.
    std::vector<Span> spans(words.size());
    size_t next = 0;
    for (ps_seg_t *seg = ps_seg_iter(decoder.ps); seg; seg = ps_seg_next(seg)) {
        QByteArray said = ps_seg_word(seg);
        // A second pronunciation is reported as "read(2)"; cut to "read", it can be compared with
        // the given word.
        const qsizetype variant = said.indexOf('(');
        if (variant > 0)
            said.truncate(variant);
        // Silences and noises come as "<sil>" or "[NOISE]" and use up no word.
        if (said.startsWith('<') || said.startsWith('[') || next >= placed.size())
            continue;
        if (said != words[placed[next]]) {
            if (error)
                *error = QStringLiteral("The recording does not follow the page's text.");
            return {};
        }
        int first = 0, last = 0;
        // The last frame belongs to the word, hence the + 1: frames 12 to 30 give 120 to 310 ms.
        ps_seg_frames(seg, &first, &last);
        // pocketsphinx counts frames of 10 ms.
        spans[placed[next]] = {qint64(first) * 10, qint64(last + 1) * 10};
        ++next;
    }
    if (next < placed.size()) {
        if (error)
            *error = QStringLiteral("The recording ends before the page's text.");
        return {};
    }
    return spans;
}
