/*
 * Chooses a default voice by scanning all language tags for exactly "en", then for "en-" dialects,
 * with numbers from 1 so that 0 can mean no match.
 */
#include "VoiceCatalog.h"

#include <climits>

VoiceCatalog::VoiceCatalog(std::vector<Voice> voices)
    : m_voices(std::move(voices))
{ }

int VoiceCatalog::defaultNumber() const
{
    if (m_voices.empty())
        return 0;
    const auto best = [this](auto matches) {
        int found = 0;
        int bestPriority = INT_MAX;
        for (int n = 1; n <= count(); ++n) {
            for (const Language &language : voice(n).languages) {
                // Strictly lower wins, so on a tie the earlier voice stays: voices 3 and 7 at
                // equal priority give 3.
                if (matches(language.tag) && language.priority < bestPriority) {
                    bestPriority = language.priority;
                    found = n;
                }
            }
        }
        return found;
    };
    if (const int n = best([](const QString &tag) { return tag == QLatin1String("en"); }))
        return n;
    if (const int n = best([](const QString &tag) { return tag.startsWith(QLatin1String("en-")); }))
        return n;
    return 1;
}
