#pragma once

#include "FlvTags.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class RTMPPublisherClient;

// Plays the part of the live encoder: hands a client the sequence headers and
// then the media tags of a stream in time order, at a multiple of real time,
// from a thread of its own. Looping goes on with timestamps that keep rising.
class StreamFeeder {
 public:
  struct Options {
    double speed = 1.0;
    bool loop = false;
    int width = 640;
    int height = 360;
    int fps = 30;
    int videoKbps = 800;
  };

  StreamFeeder(RTMPPublisherClient& client, std::vector<FlvTag> tags, Options options);
  ~StreamFeeder();

  // Metadata and headers go at once; the media from a thread.
  void start();
  void stop();
  bool finished() const { return finished_; }

  int videoFramesSent() const { return videoFrames_; }
  int keyFramesSent() const { return keyFrames_; }
  int audioFramesSent() const { return audioFrames_; }
  uint32_t lastTimestampMs() const { return lastTimestamp_; }

 private:
  void run();

  RTMPPublisherClient& client_;
  const std::vector<FlvTag> tags_;
  const Options options_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> videoFrames_{0};
  std::atomic<int> keyFrames_{0};
  std::atomic<int> audioFrames_{0};
  std::atomic<uint32_t> lastTimestamp_{0};
  std::thread thread_;
};
