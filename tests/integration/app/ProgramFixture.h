#pragma once

#include "EventLoopWait.h"

// What every test of the program binary shares: the test services, English
// texts, settings written before the program starts, and waiting on the
// test display.
#include "DisplayWindows.h"
#include "WorkspaceWindows.h"
#include "IsolatedEnvironment.h"
#include "ProgramKeys.h"
#include "WindowPick.h"
#include "media/MediaProbe.h"

#include "core/Localization.h"
#include "core/ScheduleSlot.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <QTime>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include <chrono>
#include <functional>

// Starting the program, a recording or a file may take a while on a busy
// machine; these are limits against hanging, not measurements.
inline constexpr std::chrono::milliseconds startLimit{30'000};
inline constexpr std::chrono::milliseconds exitLimit{30'000};

// What the ends of a recording's picture and sound may differ by: the last
// picture's length (33 ms), the sound encoder's last frame (21 ms) and the
// 20 ms short of the picture's end that the stop accepts. Without the stop's
// wait the sound ends 0.1 s early.
inline constexpr double trackEndsApartAtMost = 0.09;

inline const QString termsWindowTitle = AppBrand::fullName + QStringLiteral(" — Terms of Use & Copyright Notice");

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return spinUntil(done, limit);
}

// As a user picks a window to record on the display of `windows` (see
// WindowPick). Says what went wrong, if anything.
inline std::optional<QString> pickWindow(DisplayWindows& windows, const QRect& bar, const QPoint& inWindow) {
  WindowPick pick(windows, ControlBarPlaces::on(bar, ControlBarPlaces::windowChip), inWindow);
  waitUntil([&] { return pick.advance() || pick.cannotClick(); }, 2 * startLimit);
  return pick.failure();
}

// The recordings in `folder`.
inline QStringList moviesIn(const QString& folder) {
  QStringList found;
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.mp4")}, QDir::Files))
    found << file.filePath();
  return found;
}

// Settings of a user who has accepted the terms and saves into `folder`.
inline void acceptTermsAndSaveTo(SettingsStore& settings, const QString& folder) {
  settings.setBool(QStringLiteral("Brivora.eulaAccepted.v2"), true);
  settings.setString(QStringLiteral("Brivora.saveDirPath.v1"), folder);
}

// Settings under which the program records into `folder` as soon as it has
// started: the terms accepted and an armed timetable with a slot that is
// running now. False, and nothing written, when too little of today is left
// for one.
inline bool recordAtStartInto(SettingsStore& settings, const QString& folder) {
  const QTime now = QTime::currentTime();
  const int minute = now.hour() * 60 + now.minute();
  ScheduleSlot slot;
  slot.title = QStringLiteral("Program test");
  slot.startHour = std::max(minute - 1, 0) / 60;
  slot.startMinute = std::max(minute - 1, 0) % 60;
  slot.endHour = std::min(minute + 30, 24 * 60 - 1) / 60;
  slot.endMinute = std::min(minute + 30, 24 * 60 - 1) % 60;
  if (slot.endTotalMinutes() <= minute) return false;
  acceptTermsAndSaveTo(settings, folder);
  settings.setData(QStringLiteral("Brivora.scheduleSlots.v1"), encodeScheduleSlots({slot}));
  settings.setBool(QStringLiteral("Brivora.isScheduleArmed"), true);
  return true;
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

  // Where the program saves the test's recordings.
  QString saveFolder() const { return root() + QStringLiteral("/recordings"); }

  // Settings of a user who has accepted the terms and saves into
  // saveFolder(), with what `more` writes besides.
  void acceptTermsAndSaveToFolder(const std::function<void(SettingsStore&)>& more = {}) {
    writeSettings([&](SettingsStore& settings) {
      acceptTermsAndSaveTo(settings, saveFolder());
      if (more) more(settings);
    });
  }

  // Settings under which the program records into saveFolder() as soon as
  // it has started. False when too little of today is left for it.
  bool recordAtStart() {
    bool armed = false;
    writeSettings([&](SettingsStore& settings) { armed = recordAtStartInto(settings, saveFolder()); });
    return armed;
  }

  // The recordings in saveFolder().
  QStringList savedMovies() const { return moviesIn(saveFolder()); }

  // The first recording that appears in saveFolder() besides those in
  // `before`, within the start limit; empty when none does.
  QString waitForNewMovie(const QStringList& before = {}) const {
    QString movie;
    waitUntil(
        [&] {
          for (const QString& found : savedMovies())
            if (!before.contains(found)) movie = found;
          return !movie.isEmpty();
        },
        startLimit);
    return movie;
  }

  std::optional<QString> pickWindow(const QRect& bar, const QPoint& inWindow) {
    return ::pickWindow(windows, bar, inWindow);
  }

  // The movie once it is finished, probed (finishedMovie); none when it is
  // not within the exit limit.
  static std::optional<ProbedMovie> waitForFinishedMovie(const QString& movie) {
    std::optional<ProbedMovie> probed;
    waitUntil([&] { return (probed = finishedMovie(movie)).has_value(); }, exitLimit);
    return probed;
  }

  std::optional<xcb_window_t> waitForWindowTitled(const QString& title) {
    std::optional<xcb_window_t> window;
    waitUntil([&] { return (window = windows.viewableWindowTitled(title)).has_value(); }, startLimit);
    return window;
  }

  DisplayWindows windows;
};
