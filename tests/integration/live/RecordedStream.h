#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The packet times FFmpeg reads from a recording, per kind, in file order.
struct RecordedPacketTimes {
  std::vector<int64_t> videoMs;
  std::vector<int64_t> audioMs;
  std::vector<bool> videoKey;
};
RecordedPacketTimes readPacketTimes(const QString& path);

// Each list never goes back in time.
bool nonDecreasing(const std::vector<int64_t>& times);
