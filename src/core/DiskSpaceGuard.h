#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Free space of the save folder's volume and the two thresholds the model
// acts on. "Below" is strictly less; an unknown amount never refuses, stops
// or warns.
namespace DiskSpaceGuard {

// Below this a recording does not start, and a running one is stopped.
inline constexpr int64_t criticalStopThresholdBytes = 500LL * 1'048'576;
// Below this the user is warned that space is low.
inline constexpr int64_t lowWarningThresholdBytes = 2LL * 1'073'741'824;

// Free bytes an unprivileged user may write on the volume holding `path`.
std::optional<int64_t> availableBytes(const QString& path);
// The volume holding `path` has less than criticalStopThresholdBytes free.
bool isCriticallyFull(const QString& path);
// Where availableBytes gets its answer; by default the file system. Lets a
// test stand in for a nearly full disk; an empty source restores the default.
using FreeSpaceSource = std::function<std::optional<int64_t>(const QString& path)>;
void setFreeSpaceSource(FreeSpaceSource source);
// "5.5 GB" from one GiB up, else "1024 MB"; "Checking…" when unknown.
QString formattedFreeSpace(const QString& path);
QString formattedFreeSpace(std::optional<int64_t> bytes);

}  // namespace DiskSpaceGuard
