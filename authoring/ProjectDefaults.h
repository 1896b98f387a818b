#pragma once

#include <QColor>

class ProjectDocument;

// What a new project holds before the user changes anything: step 2's
// colours and the normal speaking speed.
namespace ProjectDefaults {

// 0 the title, 1 its shadow, 2 the second title, 3 the background.
QColor colour(int index);
// Puts the colours and the speed into a project.
void apply(ProjectDocument &project);

} // namespace ProjectDefaults
