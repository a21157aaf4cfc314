/*
 * Fills a PermissionServices value with the X server, sound server and desktop implementations;
 * each call makes new shared instances.
 */
#include "app/PermissionServices.h"

#include "platform/display/XcbDisplayServerProbe.h"
#include "platform/display/XcbScreenCaptureService.h"
#include "platform/sound/PulseSoundServerProbe.h"
#include "platform/system/DesktopSettingsLauncher.h"
#include "platform/system/DetachedAppRelauncher.h"

PermissionServices systemPermissionServices() {
  return {std::make_shared<XcbDisplayServerProbe>(), std::make_shared<XcbScreenCaptureService>(),
          std::make_shared<PulseSoundServerProbe>(), std::make_shared<DesktopSettingsLauncher>(),
          std::make_shared<DetachedAppRelauncher>()};
}
