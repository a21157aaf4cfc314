/*
 * Holds a display-sleep and a system-sleep inhibition through PowerManagement while update is
 * asked to prevent sleep, and repeats a user-activity declaration every 25 seconds on a timer
 * owned by the guard. releaseAssertions deletes the timer and releases both inhibitions. The
 * destructor also calls it, so a guard destroyed while active leaves no inhibition behind.
 */
#include "model/services/SleepGuard.h"

#include "core/Localization.h"

#include "platform/system/PowerManagement.h"

#include <QTimer>

using namespace Qt::StringLiterals;

QString SleepGuard::defaultReason() {
  return ::tr(AppBrand::fullName + u" 녹화 및 예약 대기 중 화면 잠금·절전 방지"_s,
              AppBrand::fullName + u" keeps the screen awake while recording or waiting for a scheduled recording"_s);
}

SleepGuard::SleepGuard(PowerManagement& power, QObject* parent) : QObject(parent), power_(power) {}

SleepGuard::~SleepGuard() { releaseAssertions(); }

void SleepGuard::update(bool shouldPreventSleep, const QString& reason) {
  if (!shouldPreventSleep) {
    if (isActive_) releaseAssertions();
    return;
  }
  // When the guard is already active, the existing inhibitions and timer stand, and a different
  // reason is not applied.
  if (isActive_) return;
  displayAssertionID_ = power_.inhibitIdleDisplaySleep(reason);
  systemAssertionID_ = power_.inhibitIdleSystemSleep(reason);
  declareUserActivity();

  // Deleting any earlier timer first means only one pulse runs, for example after an attempt whose
  // inhibitions both failed left the guard inactive.
  delete activityPulseTimer_;
  activityPulseTimer_ = new QTimer(this);  // owned by the guard: it dies with it
  activityPulseTimer_->setInterval(activityPulseSeconds * 1000);
  connect(activityPulseTimer_, &QTimer::timeout, this, &SleepGuard::declareUserActivity);
  activityPulseTimer_->start();

  // Zero ids mean that no inhibition was obtained; when both are zero, the guard stays inactive
  // and the next request to prevent sleep tries again.
  isActive_ = displayAssertionID_ != 0 || systemAssertionID_ != 0;
}

void SleepGuard::declareUserActivity() {
  // The screen saver keeps no handle for activity; a nonzero id records that
  // the last declaration was heard.
  userActivityAssertionID_ = power_.declareUserActivity() ? 1 : 0;
}

void SleepGuard::releaseAssertions() {
  delete activityPulseTimer_;
  activityPulseTimer_ = nullptr;
  for (uint32_t* id : {&displayAssertionID_, &systemAssertionID_}) {
    // Only nonzero ids hold an inhibition to release; every id is reset to zero either way.
    if (*id != 0) power_.releaseInhibition(*id);
    *id = 0;
  }
  userActivityAssertionID_ = 0;
  isActive_ = false;
}
