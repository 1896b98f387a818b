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
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;

private:
    std::optional<QString> runFileDialog(const FileDialogRequest &request, bool save);

    QString m_programTitle;
};
