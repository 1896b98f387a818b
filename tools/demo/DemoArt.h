#pragma once

#include <QImage>

// The demo project's pictures, drawn by us in code.
namespace DemoArt {

QImage background(int width, int height);
QImage cycleDiagram();
QImage rainCloud();
QImage experiment();
// Frame `index` of `count` of the start video.
QImage videoFrame(int index, int count);

} // namespace DemoArt
