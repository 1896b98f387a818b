#pragma once

#include <QString>

// What the wizard's Browse dialogs offer: first every format the player plays
// (the classic list and the formats common on Linux), then the classic list on
// its own, then every file.
namespace BrowseFilters {

QString video();
QString music();
QString picture();
QString page();
// A page's narration: the kinds a recording may be kept as.
QString narration();

} // namespace BrowseFilters
