/*
 * Declares the Prompts questions as answered by Qt dialogs on the screen. The only state kept is
 * the program's title, so one object can serve question after question.
 */
#pragma once

#include "Prompts.h"

class QWidget;

// The real dialogs: QMessageBox, QFileDialog and QColorDialog.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(const QString &programTitle);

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
    // Chooses how runFileDialog() behaves: Open takes one existing file, OpenSeveral one or more,
    // and Save a name that need not exist yet.
    enum class Mode { Open, OpenSeveral, Save };
    std::optional<QStringList> runFileDialog(const FileDialogRequest &request, Mode mode);

    QString m_programTitle;
};
