#pragma once

#include <QString>
#include <QStringList>

// The projects last opened for editing, built or run, most recent first, kept
// in the tool's settings (Orvanta/Orvanta.conf in the user's configuration
// folder) from one run to the next.
namespace RecentProjects {

constexpr int Limit = 5;

QStringList paths();
// Puts the project first; one already listed moves up, the sixth drops off.
void add(const QString &path);
void remove(const QString &path);
// The listed projects whose file is still there; the others are taken off the
// list and given in *dropped.
QStringList existing(QStringList *dropped);
// The folder of the most recent project whose folder is still there; "" for none.
QString lastFolder();

// Tests keep the list in a file of their own; "" puts the tool's settings back.
void setFileForTesting(const QString &path);

} // namespace RecentProjects
