#include "ReadAlongSetting.h"

#include <QSettings>

namespace {

const auto Key = QStringLiteral("ReadAlong/MarkWords");

// Named here, not taken from the application, so tests and tools that drive
// the player's forms read the player's own file.
QSettings settings()
{
    return QSettings(QStringLiteral("Orvanta"), QStringLiteral("Orvaplay"));
}

} // namespace

namespace ReadAlongSetting {

bool isOn()
{
    return settings().value(Key, true).toBool();
}

bool setOn(bool on)
{
    QSettings s = settings();
    s.setValue(Key, on);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace ReadAlongSetting
