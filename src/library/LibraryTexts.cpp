/*
 * Formats library values as text: durations, file sizes in 1024-based units with a point as the
 * decimal separator, and modification dates in local time.
 */
#include "library/LibraryTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Like printf's "%.Nf" in the C locale: the size text must not follow the
// user's decimal comma.
QString fixedPoint(double value, int decimals) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal separator is always a point.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

QString formatDuration(double seconds) {
  const double rounded = std::isfinite(seconds) ? std::round(seconds) : 0;
  const auto whole = static_cast<long long>(std::max(rounded, 0.0));
  const auto twoDigits = [](long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  if (whole < 3600) return twoDigits(whole / 60) + u':' + twoDigits(whole % 60);
  return QString::number(whole / 3600) + u':' + twoDigits(whole / 60 % 60) + u':' + twoDigits(whole % 60);
}

QString formatFileSize(qint64 bytes) {
  const double megabytes = static_cast<double>(bytes) / 1048576.0;
  // Units are 1024-based: 1536 MB shows as 1.50 GB, and 1.5 × 1048576 bytes as 1.5 MB.
  if (megabytes >= 1024) return fixedPoint(megabytes / 1024, 2) + u" GB"_s;
  if (megabytes >= 1) return fixedPoint(megabytes, 1) + u" MB"_s;
  // Below 1 MB the KB count is clamped to at least 1, so a 0-byte or 300-byte file shows 1 KB.
  return fixedPoint(std::max(static_cast<double>(bytes) / 1024.0, 1.0), 0) + u" KB"_s;
}

QString formatModifiedDate(const QDateTime& date) { return date.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s); }
