#pragma once

// A model whose clock and sound watcher stand still, so that the scheduler
// and sound-trigger tests choose the moments and levels themselves.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"

#include <QTimer>

class AutomationFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    language_ = L10n::current();
  }
  void TearDown() override {
    L10n::setCurrent(language_);
    IsolatedEnvironment::TearDown();
  }

  AppViewModel& build() {
    AppViewModel& built = harness.build();
    for (QTimer* timer : built.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
      if (!timer->isSingleShot()) timer->stop();
    }
    return built;
  }
  AppViewModel& model() { return harness.model(); }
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
    return ModelHarness::spinUntil([&] { return model().recordingState() == state; });
  }

  ModelHarness harness;

 private:
  AppLanguage language_ = AppLanguage::ko;
};
