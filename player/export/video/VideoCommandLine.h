#pragma once

#include "VideoExport.h"

#include <QStringList>
#include <optional>

// The player's command line for making a video:
//   --export-video OUT PROJECT [--size WxH] [--quality small|standard|high]
//                  [--captions file|burn]
namespace VideoCommandLine {

constexpr const char *Option = "--export-video";

// Whether the arguments (after the program's name) ask for a video.
bool asksForVideo(const QStringList &arguments);

// The settings they give; nothing, with *error saying what is wrong, when
// they are not of the form above.
std::optional<VideoExport::Settings> parse(const QStringList &arguments, QString *error);

// A length as players show it: "0:07", "34:19", "1:02:03", to the nearest second.
QString lengthText(qint64 ms);
// The line told at the end: the video "OUT" is made, 34:19 long.
QString madeLine(const QString &video, qint64 ms);

// The lines --help prints for it.
QString help();

} // namespace VideoCommandLine
