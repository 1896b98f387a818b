#pragma once

#include <QSize>
#include <QString>
#include <functional>

class VideoEncoder;

// The start video as the player shows it before its main window: stretched
// over the whole frame, its sound at the player's volume, over once both its
// pictures and its sound are.
namespace StartVideo {

// Decodes the video at path into the encoder. False when it cannot be played
// (*error says why), cannot be encoded (the encoder says why, *error is
// empty) or stopped() turned true.
bool addTo(VideoEncoder &encoder, const QString &path, const QSize &size, int framesPerSecond,
    const std::function<bool()> &stopped, QString *error);

} // namespace StartVideo
