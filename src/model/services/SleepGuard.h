#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class PowerManagement;
class QTimer;

// Keeps the display and the system awake while something must not be
// interrupted (a recording, a broadcast, an armed schedule or sound trigger).
// Main thread only.
class SleepGuard : public QObject {
  Q_OBJECT
 public:
  // The name the desktop shows for the inhibition, in the interface language.
  static QString defaultReason();

  explicit SleepGuard(PowerManagement& power, QObject* parent = nullptr);
  ~SleepGuard() override;

  // The one entry point: an active guard is not renewed, and a request to
  // allow sleep acts only on an active guard.
  void update(bool shouldPreventSleep, const QString& reason = defaultReason());
  void releaseAssertions();

  bool isActive() const { return isActive_; }
  uint32_t displayAssertionID() const { return displayAssertionID_; }
  uint32_t systemAssertionID() const { return systemAssertionID_; }
  uint32_t userActivityAssertionID() const { return userActivityAssertionID_; }
  bool hasPulseTimer() const { return activityPulseTimer_ != nullptr; }

  static constexpr int activityPulseSeconds = 25;

 private:
  void declareUserActivity();

  PowerManagement& power_;
  uint32_t displayAssertionID_ = 0;
  uint32_t systemAssertionID_ = 0;
  uint32_t userActivityAssertionID_ = 0;
  QTimer* activityPulseTimer_ = nullptr;
  bool isActive_ = false;
};
