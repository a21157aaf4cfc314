#pragma once

#include "platform/sound/SoundServerControl.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

// Records what one output plays (its monitor), left channel, and stays on it
// whatever becomes the default (parec would follow the default along with
// its monitor).
class OutputMonitor {
 public:
  OutputMonitor(const QString& server, const QString& sink);
  ~OutputMonitor();

  bool isRecording() const { return stream_ != nullptr; }
  size_t frames() const;
  std::vector<float> leftChannel(size_t fromFrame = 0) const;

 private:
  mutable std::mutex mutex_;
  std::vector<float> left_;
  std::unique_ptr<SoundServerControl> server_;
  std::unique_ptr<ServerAudioStream> stream_;
};
