#pragma once

// Whether the player marks the words it reads aloud: the one setting the
// player keeps, in the user's configuration folder (Orvanta/Orvaplay.conf).
// On until the user turns it off.
namespace ReadAlongSetting {

bool isOn();
// False when it could not be stored (a read-only or full disk).
bool setOn(bool on);

} // namespace ReadAlongSetting
