#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What follows a failed automatic start: the next attempt waits a minute,
// so a cause that lasts (no screen to capture, a full disk) is not met
// again every second, and the user hears of a failure once, not at every
// attempt. `attempt` names what was tried (a slot on a day, the sound
// trigger), so a different one is told again.
class AutomaticStartRetry {
 public:
  static constexpr int waitSeconds = 60;

  // Whether an automatic start may be asked for at `now`.
  bool mayStart(const QDateTime& now) const;
  // Whether the user has been told that this attempt fails.
  bool hasTold(const QString& attempt) const { return told_ && *told_ == attempt; }

  void failed(const QString& attempt, const QDateTime& at);
  // A start went through, or the automation was switched on anew.
  void clear();

 private:
  std::optional<QDateTime> failedAt_;
  std::optional<QString> told_;
};
