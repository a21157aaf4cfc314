#pragma once

#include "platform/display/DisplayServerProbe.h"
#include "platform/sound/SoundServerProbe.h"

#include <QString>

// The user-facing lines of the permission steps, in the interface language.
namespace PermissionTexts {

// Why the screen cannot be recorded; empty when the X display answers.
QString screenUnavailable(const DisplayServerAccess& access);
// The X display answers but a test picture of it could not be taken.
QString testCaptureFailed();
// There are no screen-recording settings to open.
QString noScreenSettings();
// Why no voice can be recorded; empty when a microphone is there.
QString voiceUnavailable(VoiceInput input);
// No sound settings program could be found or started.
QString noSoundSettings();
// The reset step, which has nothing to reset on X11.
QString nothingToReset();
// No new instance could be arranged, so this one keeps running.
QString relaunchImpossible();

}  // namespace PermissionTexts
