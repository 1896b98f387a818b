#pragma once

#include <QImage>
#include <QString>

// A contact sheet of an agent for its maker: the window as it looks with each
// of the seven faces (eyes at home, the mouth's rectangle dotted), then the
// eyes at the four corners of their limits, the outline and the eyes alone.
class AgentPreview
{
public:
    static bool render(const QString &agentFile, QImage *sheet, QString *error);
};
