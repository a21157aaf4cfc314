#pragma once

// A model whose clock and sound watcher stand still, so that the scheduler
// and sound-trigger tests choose the moments and levels themselves. Its
// wall clock reads early morning until a test moves it.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <QTimer>

class AutomationFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    language_ = L10n::current();
    harness.now = today(6, 0);
  }
  void TearDown() override {
    L10n::setCurrent(language_);
    IsolatedEnvironment::TearDown();
  }

  AppViewModel& build() {
    AppViewModel& built = harness.build();
    harness.stopRepeatingTimers();
    return built;
  }
  AppViewModel& model() { return harness.model(); }
  AutomationModel& automation() { return harness.model().automation(); }
  SettingsStore& settings() { return SettingsStore::shared(); }

  // Today at the given time of day, in local time.
  static QDateTime today(int hour, int minute, int second = 0) {
    return QDateTime(QDate::currentDate(), QTime(hour, minute, second));
  }

  // Whether the model currently keeps the machine awake.
  bool sleepPrevented() const {
    return harness.power.displayReasons.size() + harness.power.systemReasons.size() > harness.power.released.size();
  }

  bool waitForState(RecordingState state) {
    return ModelHarness::spinUntil([&] { return model().session().recordingState() == state; });
  }

  // The wall clock reads `at` and the master clock ticks once.
  void tickAt(const QDateTime& at) {
    harness.now = at;
    QMetaObject::invokeMethod(model().findChild<QTimer*>(QStringLiteral("masterClock")), "timeout");
    ModelHarness::spin(10);
  }

  // One picture into the running recording, so that its stop leaves a file.
  void recordAPicture() {
    harness.deliverFrame({std::make_shared<PixelBuffer>(64, 64), MediaTime::hostTimeNow()});
  }

  ModelHarness harness;

 private:
  AppLanguage language_ = AppLanguage::ko;
};
