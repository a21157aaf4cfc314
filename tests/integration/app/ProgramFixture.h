#pragma once

#include "EventLoopWait.h"

// What every test of the program binary shares: the test services, English
// texts, settings written before the program starts, and waiting on the
// test display.
#include "DisplayWindows.h"
#include "IsolatedEnvironment.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>

// Starting the program, a recording or a file may take a while on a busy
// machine; these are limits against hanging, not measurements.
inline constexpr std::chrono::milliseconds startLimit{30'000};
inline constexpr std::chrono::milliseconds exitLimit{30'000};

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return spinUntil(done, limit);
}

class ProgramFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    REQUIRE_TEST_SERVICE("pulseaudio");
    REQUIRE_TEST_SERVICE("dbus");
    // English texts, so the windows can be found by their titles.
    writeSettings([](SettingsStore& settings) {
      settings.setString(QString::fromUtf16(LanguageStore::settingsKey), rawValue(AppLanguage::en));
    });
  }

  // Written to the file the program reads, before it starts.
  void writeSettings(const std::function<void(SettingsStore&)>& write) {
    SettingsStore settings(settingsFile());
    write(settings);
  }

  std::optional<xcb_window_t> waitForWindowTitled(const QString& title) {
    std::optional<xcb_window_t> window;
    waitUntil([&] { return (window = windows.viewableWindowTitled(title)).has_value(); }, startLimit);
    return window;
  }

  DisplayWindows windows;
};
