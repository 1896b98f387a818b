#pragma once

#include <QString>

// The folder a web page brings along, as a browser's "save as" makes it: the
// page's path without its extension followed by ".files", else "_files", else
// the bare path. Only a folder inside the page's own folder counts: a link
// that leads elsewhere would bring files the project never named.
namespace CompanionFolder {

// "" when the page has none.
QString of(const QString &pagePath);

} // namespace CompanionFolder
