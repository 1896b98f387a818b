#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QSize>

// Both programs' button faces and pointer, and the authoring tool's backdrop,
// drawn in code so they stay sharp at any screen scale.
namespace Artwork {

enum class Glyph {
    Back,
    Next,
    Talk,
    Pause,
    Resume,
    Exit,
    Minimize,
    Help,
    // The authoring tool's
    Stop,
    NewProject,
    EditProject,
    RunProject,
    Browse,
    Preview,
    Remove,
    MoveUp,
    MoveDown,
    Finish,
};

QIcon icon(Glyph glyph);
QCursor pointer();

// The authoring tool's backdrop for its start window and wizard steps, drawn
// to the given size.
QImage backdrop(const QSize &size);

} // namespace Artwork
