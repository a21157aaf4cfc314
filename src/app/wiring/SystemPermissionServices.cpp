/*
 * Each call builds a new set of X11, PulseAudio and desktop probes and launchers. They are passed
 * as shared pointers in the order PermissionServices takes them.
 */
#include "app/wiring/SystemPermissionServices.h"

#include "platform/display/x11/XcbDisplayServerProbe.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"
#include "platform/sound/pulse/PulseSoundServerProbe.h"
#include "platform/system/posix/DesktopSettingsLauncher.h"
#include "platform/system/posix/DetachedAppRelauncher.h"

PermissionServices systemPermissionServices() {
  return {std::make_shared<XcbDisplayServerProbe>(), std::make_shared<XcbScreenCaptureService>(),
          std::make_shared<PulseSoundServerProbe>(), std::make_shared<DesktopSettingsLauncher>(),
          std::make_shared<DetachedAppRelauncher>()};
}
