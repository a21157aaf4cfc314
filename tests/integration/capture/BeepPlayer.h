#pragma once

#include "core/MediaTime.h"

#include <pulse/simple.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Plays a beep into the default sink at a moment the test can know. pacat
// buffers seconds and says nothing of when a sample is heard; this stream
// keeps 10 ms in the server, is fed silence all along so the sink never
// idles, and stamps the beep with the latency the server reports just before
// its first sample is written.
class BeepPlayer {
 public:
  static constexpr double frequency = 1000;
  static constexpr double amplitude = 0.5;
  static constexpr double seconds = 0.3;

  BeepPlayer();
  ~BeepPlayer();

  BeepPlayer(const BeepPlayer&) = delete;
  BeepPlayer& operator=(const BeepPlayer&) = delete;

  bool isPlaying() const { return stream_ != nullptr; }
  // When the beep's first sample reaches the sink, on the capture's clock;
  // none when the stream failed.
  std::optional<MediaTime> beep();

 private:
  void feed();

  pa_simple* stream_ = nullptr;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  std::condition_variable answered_;
  bool beepWanted_ = false;
  std::optional<MediaTime> beepStart_;
  bool failed_ = false;
  std::thread feeder_;
};
