/*
 * Reports free space on the volume of a path through a replaceable source, which a mutex guards so
 * a test can swap it while other threads read. availableBytes copies the source under the lock and
 * calls it outside, so a slow statvfs never holds the lock. isCriticallyFull and
 * formattedFreeSpace both build on that one reading.
 */
#include "core/DiskSpaceGuard.h"

#include "core/Localization.h"

#include <QFile>

#include <mutex>

#include <sys/statvfs.h>

using namespace Qt::StringLiterals;

namespace DiskSpaceGuard {

namespace {

std::optional<int64_t> fileSystemFreeSpace(const QString& path) {
  struct statvfs info {};
  // An empty path or a failed statvfs gives none, which the callers treat as unknown rather than
  // full.
  if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize; for example,
  // 1,000,000 blocks of 4096 bytes give 4,096,000,000 bytes.
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

std::mutex sourceLock;
FreeSpaceSource& source() {
  static FreeSpaceSource current = fileSystemFreeSpace;
  return current;
}

}  // namespace

std::optional<int64_t> availableBytes(const QString& path) {
  FreeSpaceSource current;
  {
    std::lock_guard lock(sourceLock);
    current = source();
  }
  return current(path);
}

bool isCriticallyFull(const QString& path) {
  const auto available = availableBytes(path);
  // Unknown space is never critical, and exactly 500 MiB free is not critical either.
  return available && *available < criticalStopThresholdBytes;
}

void setFreeSpaceSource(FreeSpaceSource newSource) {
  std::lock_guard lock(sourceLock);
  source() = newSource ? std::move(newSource) : fileSystemFreeSpace;
}

QString formattedFreeSpace(const QString& path) { return formattedFreeSpace(availableBytes(path)); }

QString formattedFreeSpace(std::optional<int64_t> bytes) {
  if (!bytes) return tr(u"용량 확인 중"_s, u"Checking…"_s);
  // asprintf is not localised: the decimal separator is always a full stop.
  const double gib = static_cast<double>(*bytes) / 1'073'741'824.0;
  // For example, 5,905,580,032 bytes is 5.5 GiB and shows as "5.5 GB"; anything under one GiB
  // falls through to whole MiB.
  if (gib >= 1.0) return QString::asprintf("%.1f GB", gib);
  return QString::asprintf("%.0f MB", static_cast<double>(*bytes) / 1'048'576.0);
}

}  // namespace DiskSpaceGuard
