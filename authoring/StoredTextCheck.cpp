/*
 * Gathers a step's texts and tests them together, so that one message lists all the problems while
 * only the first failing entry moves the focus.
 */
#include "StoredTextCheck.h"

#include "Prompts.h"
#include "StoredText.h"

#include <QStringList>

void StoredTextCheck::add(int record, const QString &text, std::function<void()> goThere)
{
    m_entries.append({record, text, std::move(goThere)});
}

bool StoredTextCheck::passes() const
{
    QStringList problems;
    // Points into m_entries, which the loop leaves unchanged, so it still holds after the message.
    const Entry *first = nullptr;
    for (const Entry &entry : m_entries) {
        const QString problem = StoredText::problem(entry.record, entry.text);
        if (problem.isEmpty())
            continue;
        problems.append(problem);
        if (!first)
            first = &entry;
    }
    if (!first)
        return true;
    Prompts::current().message(
        problems.join(QStringLiteral("\r\n")), Prompts::Buttons::Ok, Prompts::Icon::Critical);
    if (first->goThere)
        first->goThere();
    return false;
}
