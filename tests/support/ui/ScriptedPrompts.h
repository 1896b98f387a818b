#pragma once

#include "Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>

// Answers the programs' questions from a script and records what was asked,
// so no test ever waits on a real dialog. Installs itself while it lives.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        QString kind; // "message", "open", "save", "colour", "choose", "password"
        QColor colour; // the colour a colour dialog started from
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        FileDialogRequest request;
        QList<Choice> choices; // what a menu offered
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Planned answers, used in order; without one a message answers Ok (or No for
    // Yes/No) and a dialog is cancelled.
    QQueue<Answer> answers;
    QQueue<std::optional<QString>> files;
    // For dialogs that take several files; when empty they take from `files`.
    QQueue<std::optional<QStringList>> fileLists;
    QQueue<std::optional<QColor>> colours;
    QQueue<std::optional<QString>> passwords;
    // Planned menu choices; without one a menu takes its first entry.
    QQueue<std::optional<int>> chosen;

    QList<Shown> shown;
    QList<Shown> messages() const;

    Answer message(
        const QString &text, Buttons buttons, Icon icon, const QString &title = QString()) override;
    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QStringList> openFiles(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
    std::optional<int> choose(
        const QString &title, const QList<Choice> &choices, const QPoint &at) override;
    std::optional<QString> password(const QString &text, const QString &title = QString()) override;

private:
    // A new entry of what was shown, of the given kind.
    Shown &record(const QString &kind);

    Prompts *m_previous = nullptr;
};
