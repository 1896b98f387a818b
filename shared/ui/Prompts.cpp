/*
 * Holds the one prompts object the whole program asks, and gives default answers for the questions
 * an implementation need not override.
 */
#include "Prompts.h"

#include <QtGlobal>

namespace {
// Not owned: whoever installs an object keeps it alive until another, or null, is installed.
Prompts *installed = nullptr;
}

Prompts &Prompts::current()
{
    Q_ASSERT_X(installed, "Prompts::current", "no Prompts installed");
    return *installed;
}

void Prompts::install(Prompts *prompts)
{
    installed = prompts;
}

std::optional<QString> Prompts::password(const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QStringList> Prompts::openFiles(const FileDialogRequest &request)
{
    const auto chosen = openFile(request);
    if (!chosen)
        return std::nullopt;
    return QStringList {*chosen};
}

std::optional<int> Prompts::choose(const QString &, const QList<Choice> &choices, const QPoint &)
{
    if (choices.isEmpty())
        return std::nullopt;
    return 0;
}
