#pragma once

// Whether a compositing manager runs on the display, i.e. whether the
// transparent parts of a window blend with what lies below instead of
// showing black. False on a platform other than X11.
namespace CompositingManager {

bool isRunning();

}  // namespace CompositingManager
