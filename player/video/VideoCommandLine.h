#pragma once

#include "VideoExport.h"

#include <QStringList>
#include <optional>

// The player's command line for making a video:
//   --export-video OUT PROJECT [--size WxH]
namespace VideoCommandLine {

constexpr const char *Option = "--export-video";

// Whether the arguments (after the program's name) ask for a video.
bool asksForVideo(const QStringList &arguments);

// The settings they give; nothing, with *error saying what is wrong, when
// they are not of the form above.
std::optional<VideoExport::Settings> parse(const QStringList &arguments, QString *error);

// The lines --help prints for it.
QString help();

} // namespace VideoCommandLine
