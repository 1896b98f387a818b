#pragma once

#include <QString>

// What a file holds, told from its content rather than its name, and whether
// the player can take it as the start video, the music or the background
// picture. A name alone misleads: a page picked by mistake or renamed to .avi
// is no video, and the player's media engine would only say it lacks a plug-in.
namespace FileKind {

enum class Kind { Video, Sound, Picture, WebPage, Text, Empty, Other };
enum class Use { StartVideo, Music, Picture };

Kind of(const QString &path);

// "" when the player can use the file so; otherwise why not, by the file's
// name: "intro.html is not a video", "… is not a music file", "… is not a picture".
QString refusal(Use use, const QString &path);

// The refusal and what the file is instead: "intro.html is not a video: it is a
// web page". "" when the player can use it so.
QString refusalSayingWhatItIs(Use use, const QString &path);

} // namespace FileKind
