#pragma once

#include <QCursor>
#include <QIcon>

// The player's own button faces, bar and pointer, drawn in code so they stay
// sharp at any screen scale.
namespace Artwork {

enum class Glyph { Back, Next, Talk, Pause, Resume, Exit, Minimize, Help };

QIcon icon(Glyph glyph);
QCursor pointer();

} // namespace Artwork
