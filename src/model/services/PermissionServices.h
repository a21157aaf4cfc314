#pragma once

#include <memory>

class AppRelauncher;
class DesktopSettings;
class DisplayServerProbe;
class ScreenCaptureService;
class SoundServerProbe;

// What the permission manager asks of the system. Shared, because a probe
// that runs off the main thread may outlive the manager by one task.
struct PermissionServices {
  std::shared_ptr<DisplayServerProbe> display;
  std::shared_ptr<ScreenCaptureService> capture;
  std::shared_ptr<SoundServerProbe> sound;
  std::shared_ptr<DesktopSettings> settings;
  std::shared_ptr<AppRelauncher> relauncher;
};
