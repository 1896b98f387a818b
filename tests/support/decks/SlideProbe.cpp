/*
 * Compares what a slide page shows in the browser view with what Poppler finds in the PDF deck.
 * The probe collects the words of both sides, then marks the page's words one after another and
 * converts the centre of each mark into deck points to test it against the word's box. The page
 * answers through callbacks, so the probe runs a local event loop until a flag is set.
 */
#include "SlideProbe.h"

#include "PageHighlighter.h"
#include "PageTextMap.h"
#include "PageView.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>

#include <poppler-qt6.h>

#include <vector>

namespace {

constexpr int WaitMs = 5000;

// Runs the event loop until `done` is set or the wait is over.
bool waitFor(const bool &done)
{
    // A callback may already have run before the wait begins.
    if (done)
        return true;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    // The flag is a plain bool that sends no signal, so a timer looks at it every millisecond.
    tick.start(1);
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done;
}

struct DeckWord
{
    QString text;
    QRectF box; // points
};

} // namespace

std::optional<SlideProbe::Result> SlideProbe::probe(
    PageView *view, const QString &pagePath, const QString &deckPath, int pageIndex)
{
    const std::unique_ptr<Poppler::Document> deck = Poppler::Document::load(deckPath);
    const std::unique_ptr<Poppler::Page> page = deck ? deck->page(pageIndex) : nullptr;
    if (!page)
        return std::nullopt;
    const QSizeF points = page->pageSizeF();
    std::vector<DeckWord> words;
    Result result;
    for (const auto &box : page->textList()) {
        // Compatibility normalization turns a ligature such as "ﬁ" into the separate letters "fi".
        const QString text = box->text().normalized(QString::NormalizationForm_KC).trimmed();
        if (!text.isEmpty()) {
            words.push_back({text, box->boundingBox()});
            result.deck.append(text);
        }
    }

    view->navigate(pagePath);
    bool ok = false;
    const QString text = view->plainText(&ok);
    if (!ok)
        return std::nullopt;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    // Start and length of each word within text; the map below must be built from that same text
    // for them to fit.
    std::vector<std::pair<qsizetype, qsizetype>> places;
    for (const QRegularExpressionMatch &m : word.globalMatch(text)) {
        result.read.append(m.captured());
        places.emplace_back(m.capturedStart(), m.capturedLength());
    }

    QRectF slide;
    bool measured = false;
    view->page()->runJavaScript(
        QStringLiteral(
            "(() => { const r = document.querySelector('.slide').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()"),
        [&](const QVariant &answer) {
            const QVariantList r = answer.toList();
            if (r.size() == 4)
                slide = QRectF(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal());
            measured = true;
        });
    PageHighlighter marks(view);
    QStringList nodes;
    bool prepared = false;
    marks.prepare([&](const QStringList &found) {
        nodes = found;
        prepared = true;
    });
    // On a timeout or without a slide box, the words collected so far are returned with both
    // counts at zero.
    if (!waitFor(measured) || !waitFor(prepared) || slide.isEmpty())
        return result;
    const PageTextMap map(text, nodes);
    // Page pixels per deck point: a slide 960 wide over 720 points gives 4/3, so a centre 100
    // pixels in lies at 75 points.
    const qreal scale = slide.width() / points.width();
    for (size_t k = 0; k < places.size(); ++k) {
        marks.show(PageTextMap::Range(), map.range(places[k].first, places[k].second));
        bool read = false;
        QRectF mark;
        marks.readState([&](const PageHighlighter::State &state) {
            mark = state.wordBox;
            read = true;
        });
        if (!waitFor(read) || mark.isNull())
            continue;
        ++result.marked;
        const QPointF centre = (mark.center() - slide.topLeft()) / scale;
        // Words are paired by index, so one extra or missing word shifts the pairs after it.
        if (k < words.size() && words[k].text == result.read.at(int(k))
            && words[k].box.contains(centre))
            ++result.onTheWord;
    }
    return result;
}

double SlideProbe::inOrder(const QStringList &read, const QStringList &truth)
{
    if (truth.isEmpty())
        return 1;
    // row[j] is the longest common run between the truth so far and the first j words read;
    // diagonal keeps the previous round's row[j - 1]. Reading "a c b" against "a b c" gives 2 of
    // 3.
    std::vector<int> row(size_t(read.size()) + 1, 0);
    for (const QString &t : truth) {
        int diagonal = 0;
        for (qsizetype j = 1; j <= read.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = read.at(j - 1) == t ? diagonal + 1 : qMax(above, row[size_t(j - 1)]);
            diagonal = above;
        }
    }
    return double(row.back()) / truth.size();
}
