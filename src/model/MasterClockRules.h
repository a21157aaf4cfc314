#pragma once

#include "core/WindowCandidate.h"
#include "platform/display/ScreenContent.h"

#include <QString>

#include <optional>

// The master clock's decisions that need no model: how elapsed time reads
// and when a picked window that moved is followed.
namespace MasterClockRules {

// "12:34" below one hour, "01:02:05" from one hour on.
QString formattedDuration(int seconds);

// The picked window as the window list shows it now, when it moved or was
// resized by more than half a point; none when it did not, or when it is too
// small to be followed. A new title alone is no reason to republish it.
std::optional<WindowCandidate> followedWindow(const WindowCandidate& picked, const WindowInfo& listed);

// The mirrored speaker volume follows the device only on a change above this.
inline constexpr double speakerVolumeTolerance = 0.015;

}  // namespace MasterClockRules
