#pragma once

class QWidget;

// Marks the start-up trace when a widget is painted for the first time, the
// moment it reaches the screen. Nothing is watched while the trace is off.
namespace FirstPaintMark {
// what: a string literal, the name of the mark.
void watch(QWidget *widget, const char *what);
} // namespace FirstPaintMark
