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

Prompts::Answer ScriptedPrompts::message(
    const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    Shown s;
    s.kind = QStringLiteral("message");
    s.text = text;
    s.title = title;
    s.buttons = buttons;
    s.icon = icon;
    shown << s;
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

std::optional<QString> ScriptedPrompts::openFile(const FileDialogRequest &request)
{
    Shown s;
    s.kind = QStringLiteral("open");
    s.request = request;
    shown << s;
    return files.isEmpty() ? std::nullopt : files.dequeue();
}

std::optional<QStringList> ScriptedPrompts::openFiles(const FileDialogRequest &request)
{
    if (fileLists.isEmpty())
        return Prompts::openFiles(request);
    Shown s;
    s.kind = QStringLiteral("open");
    s.request = request;
    shown << s;
    return fileLists.dequeue();
}

std::optional<QString> ScriptedPrompts::saveFile(const FileDialogRequest &request)
{
    Shown s;
    s.kind = QStringLiteral("save");
    s.request = request;
    shown << s;
    return files.isEmpty() ? std::nullopt : files.dequeue();
}

std::optional<QColor> ScriptedPrompts::chooseColour(const QColor &initial)
{
    Shown s;
    s.kind = QStringLiteral("colour");
    s.colour = initial;
    shown << s;
    return colours.isEmpty() ? std::nullopt : colours.dequeue();
}
