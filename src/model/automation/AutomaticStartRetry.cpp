#include "model/automation/AutomaticStartRetry.h"

bool AutomaticStartRetry::mayStart(const QDateTime& now) const {
  if (!failedAt_) return true;
  // A clock set back is no reason to wait longer than the minute.
  return now < *failedAt_ || failedAt_->secsTo(now) >= waitSeconds;
}

void AutomaticStartRetry::failed(const QString& attempt, const QDateTime& at) {
  failedAt_ = at;
  told_ = attempt;
}

void AutomaticStartRetry::clear() {
  failedAt_.reset();
  told_.reset();
}
