#pragma once

#include "core/MediaTime.h"
#include "platform/sound/SystemAudioCapture.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Keeps what a system audio stream delivers, with the monotonic time each
// buffer arrived, for a test to wait on and inspect. It must outlive the
// stream.
class CaptureRecorder {
 public:
  struct Received {
    AudioSampleBuffer buffer;
    MediaTime arrival;
  };
  using Condition = std::function<bool(const std::vector<Received>& buffers, const QStringList& stopReasons)>;

  SystemAudioCapture::BufferHandler bufferHandler();
  SystemAudioCapture::StopHandler stopHandler();

  // Waits at most `limit` for `condition` to hold over what came so far.
  bool waitUntil(std::chrono::milliseconds limit, const Condition& condition);

  std::vector<Received> buffers() const;
  QStringList stopReasons() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Received> buffers_;
  QStringList stopReasons_;
};
