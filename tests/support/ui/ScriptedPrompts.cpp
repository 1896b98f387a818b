/*
 * Answers the program's prompts from queues that a test fills beforehand, and records what was
 * asked in shown. The object is installed as the prompt handler for its lifetime. When a queue is
 * empty, a message gets a default answer, multiple-file and choice prompts go to the base class,
 * and the others return nothing, as if dismissed.
 */
#include "ScriptedPrompts.h"

ScriptedPrompts::ScriptedPrompts()
{
    Prompts::install(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::install(nullptr);
}

QList<ScriptedPrompts::Shown> ScriptedPrompts::messages() const
{
    QList<Shown> result;
    for (const Shown &s : shown) {
        if (s.kind == u"message")
            result << s;
    }
    return result;
}

// The reference points into the list, so fill it in before another prompt is recorded.
ScriptedPrompts::Shown &ScriptedPrompts::record(const QString &kind)
{
    shown.append(Shown());
    shown.last().kind = kind;
    return shown.last();
}

Prompts::Answer ScriptedPrompts::message(
    const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    Shown &s = record(QStringLiteral("message"));
    s.text = text;
    s.title = title;
    s.buttons = buttons;
    s.icon = icon;
    if (!answers.isEmpty())
        return answers.dequeue();
    // An unscripted question is declined; a test that needs Yes must queue it.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

std::optional<QString> ScriptedPrompts::openFile(const FileDialogRequest &request)
{
    record(QStringLiteral("open")).request = request;
    return files.isEmpty() ? std::nullopt : files.dequeue();
}

std::optional<QStringList> ScriptedPrompts::openFiles(const FileDialogRequest &request)
{
    // Without a queued list this method records nothing itself and leaves the request to the base
    // class.
    if (fileLists.isEmpty())
        return Prompts::openFiles(request);
    record(QStringLiteral("open")).request = request;
    return fileLists.dequeue();
}

// Shares the files queue with openFile, so paths must be queued in the order the dialogs appear.
std::optional<QString> ScriptedPrompts::saveFile(const FileDialogRequest &request)
{
    record(QStringLiteral("save")).request = request;
    return files.isEmpty() ? std::nullopt : files.dequeue();
}

std::optional<QColor> ScriptedPrompts::chooseColour(const QColor &initial)
{
    record(QStringLiteral("colour")).colour = initial;
    return colours.isEmpty() ? std::nullopt : colours.dequeue();
}

std::optional<QString> ScriptedPrompts::password(const QString &text, const QString &title)
{
    Shown &s = record(QStringLiteral("password"));
    s.text = text;
    s.title = title;
    return passwords.isEmpty() ? std::nullopt : passwords.dequeue();
}

std::optional<int> ScriptedPrompts::choose(
    const QString &title, const QList<Choice> &choices, const QPoint &at)
{
    Shown &s = record(QStringLiteral("choose"));
    s.title = title;
    s.choices = choices;
    if (!chosen.isEmpty())
        return chosen.dequeue();
    return Prompts::choose(title, choices, at);
}
