#pragma once

#include "overlay/presentation/PresentationOverlayServices.h"

#include <memory>

class PointerCatchWindow;
class SettingsStore;

// The presentation overlay over the real system: the steady clock, the X
// pointer, XInput2 monitors, an input-only catch window and the compositing
// manager's selection; the switches kept in `settings`.
PresentationOverlayServices systemPresentationOverlayServices(SettingsStore& settings);

// An input-only X window that takes the pointer: the capture overlays' and
// the area's grab strips.
std::unique_ptr<PointerCatchWindow> makeSystemPointerCatchWindow();
