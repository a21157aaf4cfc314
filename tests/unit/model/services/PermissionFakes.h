/*
 * Fakes for the system queries and actions the permission manager uses. Each fake returns an
 * answer the test sets and records how it was called. The display probe counts probes, the desktop
 * settings log each panel opened, and the relauncher logs launches and terminations in order.
 * PermissionFakes holds one of each in shared pointers and hands them out as PermissionServices,
 * so a test can still change and inspect the very objects the manager calls.
 */
#pragma once

#include "fakes/FakeScreenCapture.h"
#include "model/services/PermissionServices.h"
#include "platform/display/DisplayServerProbe.h"
#include "platform/sound/SoundServerProbe.h"
#include "platform/system/AppRelauncher.h"
#include "platform/system/DesktopSettings.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// Stand-ins for what the permission manager asks of the system. Tests set
// their answers before the manager asks and read what was asked after the
// manager has answered on the main thread.

class FakeDisplayServerProbe : public DisplayServerProbe {
 public:
  DisplayServerAccess probe() override {
    ++probes;
    return access;
  }
  // By default the display is reachable under the name ":7". That name appears in the expected
  // reason texts.
  DisplayServerAccess access{DisplayServerAccess::State::reachable, QStringLiteral(":7")};
  std::atomic<int> probes = 0;
};

class FakeSoundServerProbe : public SoundServerProbe {
 public:
  VoiceInput voiceInput() override { return input; }
  std::atomic<VoiceInput> input = VoiceInput::available;
};

class FakeDesktopSettings : public DesktopSettings {
 public:
  bool open(Panel panel) override {
    opened.push_back(panel);
    // The panel is logged before the answer is returned, so an attempt counts even when installed
    // is false.
    return installed;
  }
  bool installed = true;
  std::vector<Panel> opened;  // every attempt, also those that failed
};

class FakeAppRelauncher : public AppRelauncher {
 public:
  bool launchSuccessorAfterExit() override {
    events.push_back(Event::launched);
    // The launch is logged whatever launchWorks says. A failing relaunch therefore still shows one
    // launched event.
    return launchWorks;
  }
  void terminate() override { events.push_back(Event::terminated); }

  enum class Event { launched, terminated };
  bool launchWorks = true;
  std::vector<Event> events;
};

struct PermissionFakes {
  static std::shared_ptr<FakeScreenCapture> twoDisplays();

  std::shared_ptr<FakeDisplayServerProbe> display = std::make_shared<FakeDisplayServerProbe>();
  // Defaults to the two-display capture, so the first display has id 41.
  std::shared_ptr<FakeScreenCapture> capture = twoDisplays();
  std::shared_ptr<FakeSoundServerProbe> sound = std::make_shared<FakeSoundServerProbe>();
  std::shared_ptr<FakeDesktopSettings> settings = std::make_shared<FakeDesktopSettings>();
  std::shared_ptr<FakeAppRelauncher> relauncher = std::make_shared<FakeAppRelauncher>();

  // Hands out copies of the shared pointers. The manager and the test then refer to the same fake
  // objects.
  PermissionServices services() const { return {display, capture, sound, settings, relauncher}; }
};
