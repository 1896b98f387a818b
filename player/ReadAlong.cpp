/*
 * Marks the words on the page as the voice speaks them. follow() takes the text and listens to the
 * voice, prepare() collects the page's text nodes and maps the text onto them, and update() turns
 * each heard word into ranges for the highlighter. The highlighter answers later with the number
 * of the mark shown, which is matched to the waiting words before marked() is emitted. Because
 * these steps finish at different times, m_page and m_mapping are counters that let late arrivals
 * be recognised and dropped.
 */
#include "ReadAlong.h"

#include "AgentWindow.h"
#include "InBackground.h"
#include "PageHighlighter.h"
#include "PageView.h"
#include "Prompts.h"
#include "ReadAlongSetting.h"
#include "SpeechControl.h"

#include <QAction>
#include <QFutureWatcher>

namespace {

// Texts longer than this are tied to the page's nodes off the UI thread: the
// few milliseconds a long page takes would hold up the voice's marks and the
// player's buttons.
constexpr qsizetype LongText = 20000;

QFuture<PageTextMap> mapInBackground(const QString &text, const QStringList &nodes)
{
    return inBackground<PageTextMap>([text, nodes] { return PageTextMap(text, nodes); });
}

} // namespace

ReadAlong::ReadAlong(PageView *view)
    : QObject(view)
    , m_marks(new PageHighlighter(view))
    , m_action(new QAction(tr("Highlight Words While Reading"), this))
    , m_on(ReadAlongSetting::isOn())
{
    m_action->setCheckable(true);
    m_action->setChecked(m_on);
    connect(m_action, &QAction::toggled, this, &ReadAlong::setOn);
    connect(view, &PageView::downloadBegin, this, [this] {
        // follow() compares its page number with this count, so a text belonging to a page already
        // left is not followed.
        ++m_page;
        stop();
    });
    connect(m_marks, &PageHighlighter::shown, this,
        [this](int mark, const QString &word, const QString &) {
            // Marks overtaken by a later one are dropped. With 4, 5 and 6 waiting, an answer for 5
            // discards 4, emits 5 and leaves 6.
            while (!m_waiting.empty() && m_waiting.front().first < mark)
                m_waiting.pop_front();
            if (m_waiting.empty() || m_waiting.front().first != mark)
                return;
            const HeardWord heard = m_waiting.front().second;
            // Removed before the signal, so a slot that leads back into stop() or update() finds
            // the queue in order.
            m_waiting.pop_front();
            emit marked(heard, word);
        });
}

void ReadAlong::setOn(bool on)
{
    // Also ends the loop through the action: setChecked() below emits toggled, which calls this
    // again with m_on already changed.
    if (on == m_on)
        return;
    m_on = on;
    m_action->setChecked(on);
    if (!ReadAlongSetting::setOn(on))
        Prompts::current().message(
            tr("The choice could not be saved, so it lasts only until the player ends."),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
    // The text is kept by follow() even while the setting is off, so switching on in the middle of
    // a reading can still map it.
    if (on)
        prepare();
    update();
}

void ReadAlong::follow(const QString &text, int page)
{
    stop();
    if (page != m_page || text.trimmed().isEmpty())
        return;
    m_text = text;
    // Only an agent that exists speaks; taking Voice would create one.
    m_voice = AgentWindow::exists() ? &Voice() : nullptr;
    if (m_voice)
        m_listening = connect(m_voice, &SpeechControl::heardWordChanged, this, &ReadAlong::update);
    prepare();
}

void ReadAlong::stop()
{
    disconnect(m_listening);
    m_voice = nullptr;
    m_text.clear();
    m_map = PageTextMap();
    m_prepared = false;
    m_preparing = false;
    // A map still being made is for this text only.
    ++m_mapping;
    m_waiting.clear();
    m_marks->clear();
}

void ReadAlong::prepare()
{
    // Called from both follow() and setOn(); these conditions make it harmless to call at any time
    // and keep it to one mapping per text.
    if (!m_on || m_text.isEmpty() || m_prepared || m_preparing)
        return;
    m_preparing = true;
    const int mapping = m_mapping;
    m_marks->prepare([this, mapping](const QStringList &nodes) {
        // stop() has run since the nodes were asked for, so they may be of another page and m_text
        // may have changed.
        if (mapping != m_mapping)
            return;
        if (m_text.size() <= LongText) {
            mapped(PageTextMap(m_text, nodes));
            return;
        }
        auto *watcher = new QFutureWatcher<PageTextMap>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, mapping] {
            watcher->deleteLater();
            QFuture<PageTextMap> future = watcher->future();
            // A job without a result gives an empty map, which still counts as prepared, so
            // m_preparing does not stay set.
            if (mapping == m_mapping)
                mapped(future.resultCount() > 0 ? future.takeResult() : PageTextMap());
        });
        watcher->setFuture(mapInBackground(m_text, nodes));
    });
}

void ReadAlong::mapped(PageTextMap map)
{
    m_preparing = false;
    m_prepared = true;
    m_map = std::move(map);
    // The voice may have begun while the map was being made; its current word is marked now
    // instead of waiting for the next change.
    update();
}

void ReadAlong::update()
{
    const HeardWord heard = m_voice ? m_voice->heardWord() : HeardWord();
    // The player speaks one text after its resets: the text followed.
    if (!m_on || !m_prepared || !heard.isValid() || heard.text != 0) {
        m_waiting.clear();
        m_marks->clear();
        return;
    }
    const int mark = m_marks->show(m_map.range(heard.sentenceStart, heard.sentenceLength),
        m_map.range(heard.start, heard.length));
    // A mark of 0 is not queued, so no marked() follows for that word.
    if (mark)
        m_waiting.emplace_back(mark, heard);
}
