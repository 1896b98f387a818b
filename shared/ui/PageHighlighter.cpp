/*
 * Marks a sentence and a word in a web page by running short JavaScript calls in it and reading
 * their answers back as variants. prepare() has to come first for each document: it installs the
 * script and brings back a token, which show() and clear() pass along. Answers arrive later
 * through callbacks, and a generation counter raised by prepare() discards those asked for before
 * it.
 */
#include "PageHighlighter.h"

#include "PageView.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

// A world apart from the page's own scripts: they share the document but cannot see or overwrite
// the orvantaReadAlong object.
const quint32 PageHighlighter::World = QWebEngineScript::ApplicationWorld;

namespace {

const QString &script()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/orvanta/PageHighlighter.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

// An invalid range becomes null; one from node 3, offset 5 to node 4, offset 2 becomes [3,5,4,2].
QString rangeArgument(const PageTextMap::Range &r)
{
    if (!r.isValid())
        return QStringLiteral("null");
    return QStringLiteral("[%1,%2,%3,%4]")
        .arg(r.from.node)
        .arg(r.from.offset)
        .arg(r.to.node)
        .arg(r.to.offset);
}

QString quoted(const QString &text)
{
    // QJsonDocument holds only an array or object, so the text is escaped inside an array and the
    // brackets are cut off: ["a"] leaves "a".
    return QString::fromUtf8(QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

} // namespace

PageHighlighter::PageHighlighter(PageView *view)
    : QObject(view)
    , m_view(view)
{ }

// The script is handed over once a document, by prepare(); the later calls are
// short, and answer null in a document that was not prepared.
void PageHighlighter::run(const QString &call, std::function<void(const QVariant &)> done)
{
    if (!m_view)
        return;
    // The answer may come after this object is gone; the check in the callback is what lets
    // callers capture a bare this.
    QPointer<PageHighlighter> self(this);
    const int generation = m_generation;
    const QString source = call.startsWith(QLatin1String("prepare"))
        ? script() + QStringLiteral("\norvantaReadAlong.") + call
        : QStringLiteral("window.orvantaReadAlong ? orvantaReadAlong.%1 : null").arg(call);
    m_view->page()->runJavaScript(
        source, World, [self, generation, done = std::move(done)](const QVariant &result) {
            if (self && self->m_generation == generation && done)
                done(result);
        });
}

void PageHighlighter::prepare(std::function<void(const QStringList &)> done)
{
    // The page's script drops the earlier marks itself.
    m_showing = false;
    m_scrolls = false;
    // Raised before run() takes its copy, so this call's own answer still counts.
    ++m_generation;
    // Until the answer brings a new token, show() does nothing and returns 0.
    m_token.clear();
    run(QStringLiteral("prepare()"), [this, done](const QVariant &result) {
        const QVariantMap answer = result.toMap();
        m_token = answer.value(QStringLiteral("token")).toString();
        done(answer.value(QStringLiteral("nodes")).toStringList());
    });
}

int PageHighlighter::show(const PageTextMap::Range &sentence, const PageTextMap::Range &word)
{
    if (m_token.isEmpty() || !m_view)
        return 0;
    m_showing = true;
    // The number returned comes back in shown(), which pairs an answer with its request.
    const int mark = ++m_lastMark;
    run(QStringLiteral("show(%1,%2,%3)")
            .arg(quoted(m_token), rangeArgument(sentence), rangeArgument(word)),
        [this, mark](const QVariant &result) {
            const QVariantMap answer = result.toMap();
            m_scrolls = answer.value(QStringLiteral("scrolls")).toBool();
            emit shown(mark, answer.value(QStringLiteral("word")).toString(),
                answer.value(QStringLiteral("sentence")).toString());
        });
    return mark;
}

void PageHighlighter::clear()
{
    if (!m_showing)
        return;
    m_showing = false;
    run(QStringLiteral("clear(%1)").arg(quoted(m_token)), {});
}

void PageHighlighter::readState(std::function<void(const State &)> done)
{
    run(QStringLiteral("state()"), [done](const QVariant &result) {
        const QVariantMap answer = result.toMap();
        const QVariant left = answer.value(QStringLiteral("sentenceLeft"));
        const QVariantList box = answer.value(QStringLiteral("wordBox")).toList();
        // A null answer yields the defaults: false, 0, empty texts, -1 and an empty box. The box's
        // four numbers are two opposite corners, so 10, 20, 50, 35 is 40 wide and 15 high.
        done({answer.value(QStringLiteral("layer")).toBool(),
            answer.value(QStringLiteral("marks")).toInt(),
            answer.value(QStringLiteral("word")).toString(),
            answer.value(QStringLiteral("sentence")).toString(),
            answer.value(QStringLiteral("wordInView")).toBool(), left.isNull() ? -1 : left.toReal(),
            box.size() == 4 ? QRectF(QPointF(box.at(0).toReal(), box.at(1).toReal()),
                QPointF(box.at(2).toReal(), box.at(3).toReal()))
                            : QRectF()});
    });
}
