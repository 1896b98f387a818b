/*
 * Supplies the starting colours and speaking speed of a project, apply() drawing on the same table
 * that colour() opens to other callers.
 */
#include "ProjectDefaults.h"

#include "ColourNumber.h"
#include "ProjectDocument.h"
#include "SpeechEngine.h"

namespace ProjectDefaults {

QColor colour(int index)
{
    static const QColor colours[4]
        = {QColor(0, 0, 0), QColor(128, 128, 0), QColor(11, 111, 98), QColor(216, 181, 18)};
    // An index outside the table is clamped: -1 gives the first colour, 7 the last.
    return colours[qBound(0, index, 3)];
}

void apply(ProjectDocument &project)
{
    project.titleColour = ColourNumber::fromColour(colour(0));
    project.shadowColour = ColourNumber::fromColour(colour(1));
    project.secondTitleColour = ColourNumber::fromColour(colour(2));
    project.backgroundColour = ColourNumber::fromColour(colour(3));
    project.speed = SpeechEngine::NormalRate;
}

} // namespace ProjectDefaults
