/*
 * Formats a playing time in seconds as mm:ss or h:mm:ss; non-finite and negative input show 00:00.
 */
#include "library/DurationText.h"

#include <algorithm>
#include <cmath>

QString formatDuration(double seconds) {
  const double rounded = std::isfinite(seconds) ? std::round(seconds) : 0;
  const auto whole = static_cast<long long>(std::max(rounded, 0.0));
  const auto twoDigits = [](long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  if (whole < 3600) return twoDigits(whole / 60) + u':' + twoDigits(whole % 60);
  // Example: 3725.4 rounds to 3725, which gives 1:02:05.
  return QString::number(whole / 3600) + u':' + twoDigits(whole / 60 % 60) + u':' + twoDigits(whole % 60);
}
