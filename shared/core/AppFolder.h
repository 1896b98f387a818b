#pragma once

#include <QString>

// The folder of the running executable, ending in "/". Pages, sounds and
// agents lie beside the programs, in the build tree as in an install.
namespace AppFolder {

QString path();
// Tests point the programs at a folder of their own.
void setPathForTesting(const QString &folder);

} // namespace AppFolder
