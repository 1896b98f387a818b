#pragma once

#include "Prompts.h"

// Answers every question at once and counts the messages, so a long unattended
// run never stops on a dialog and still tells what it would have shown.
class CountingPrompts : public Prompts
{
public:
    int messages = 0;

    Answer message(const QString &, Buttons, Icon, const QString & = QString()) override
    {
        ++messages;
        return Answer::Ok;
    }
    std::optional<QString> openFile(const FileDialogRequest &) override { return {}; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return {}; }
    std::optional<QColor> chooseColour(const QColor &) override { return {}; }
};
