#pragma once

#include <QString>

// Where a project keeps its copies: the project path without its extension
// (and the dot), followed by "_Data/". Writer and readers share this one rule.
namespace DataFolder {

// A project file name without a dot still loses one character, as stored projects expect.
QString forProject(const QString &projectPath);

// Text after the last dot of the file name, "" when there is none.
QString extensionOf(const QString &path);

// A name read from a project file must name a file inside the data folder.
bool isBareFileName(const QString &name);

// dataFolder + name for a bare name of a regular file that stays inside the
// folder (or of no file at all); "" otherwise, which every caller treats as missing.
QString filePath(const QString &dataFolder, const QString &name);

} // namespace DataFolder
