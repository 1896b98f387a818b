#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

// What a file dialog is asked for. The filter uses the "Desc (*.A;*.B)|*.A;*.B" form.
struct FileDialogRequest
{
    QString title;
    QString filter;
    QString fileName;
    QString folder;
    int flags = 0;
    // Save dialogs: added, after a dot, to a name typed without an extension.
    QString defaultSuffix;
};

// Every modal question the programs ask goes through here, so tests can answer
// them from a script instead of blocking on a real dialog.
class Prompts
{
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~Prompts() = default;

    // An empty title stands for the program's own title.
    virtual Answer message(
        const QString &text, Buttons buttons, Icon icon, const QString &title = QString())
        = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileDialogRequest &request) = 0;
    // Several existing files at once, in the order chosen; by default one.
    virtual std::optional<QStringList> openFiles(const FileDialogRequest &request);
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QColor> chooseColour(const QColor &initial) = 0;
    // A password typed unseen, or nothing when the user cancels (by default
    // there is no one to ask).
    virtual std::optional<QString> password(const QString &text, const QString &title = QString());

    // One entry of a short list to choose from. An empty text stands for a line
    // between groups; a disabled entry is shown (and read out) but cannot be chosen.
    struct Choice
    {
        QString text;
        QString detail; // a tool tip, such as a file's full path
        bool enabled = true;
    };
    // A menu at `at` (on the screen), named `title` for screen readers, with the
    // first entry that can be chosen ready for Enter. The index chosen, or
    // nothing when the user closes it. By default the first entry.
    virtual std::optional<int> choose(
        const QString &title, const QList<Choice> &choices, const QPoint &at);

    // The implementation in force for the whole program.
    static Prompts &current();
    static void install(Prompts *prompts);
};
