#pragma once

#include "core/MediaTime.h"
#include "platform/media/PixelBuffer.h"

#include <QColor>
#include <QSize>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class LiveBroadcast;

// Plays the recording engine's part for a broadcast: from a thread of its
// own, in real time, it submits pictures at a frame rate and a 440 Hz tone
// in 10 ms blocks, both stamped on one clock as the engine stamps them. The
// pictures move (a bright bar slides across), so that the encoder has work,
// unless a plain colour is asked for.
class LiveFeed {
 public:
  LiveFeed(LiveBroadcast& live, QSize pictureSize, int fps = 30);
  ~LiveFeed();

  LiveFeed(const LiveFeed&) = delete;
  LiveFeed& operator=(const LiveFeed&) = delete;

  void start();
  void stop();
  // From the next picture on: pictures of this size, filled with `colour`.
  void showPlain(QSize size, QColor colour);
  // From `seconds` after the start on, white pictures and a loud tone, as
  // the engine would stamp a flash and a beep at one instant. Before start().
  void flashAt(double seconds);
  // The sound blocks of that stretch never come, as when the capture
  // loses them. Before start().
  void loseSound(double fromSeconds, double seconds);
  // Every `count`-th picture comes twice, the second time a quarter of a
  // millisecond later: the engine's still picture on a capture tick that
  // came late and on the next one, on time. Before start().
  void repeatEvery(int count) { repeatEvery_ = count; }

  int picturesSubmitted() const { return pictures_; }

 private:
  void run();
  PixelBufferRef nextPicture();

  LiveBroadcast& live_;
  const int fps_;
  std::vector<PixelBufferRef> moving_;  // made up front, shown in turn
  std::mutex plainMutex_;
  PixelBufferRef plain_;
  double flashSeconds_ = -1;
  double lostFrom_ = -1;
  double lostUntil_ = -1;
  int repeatEvery_ = 0;
  PixelBufferRef white_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> pictures_{0};
  std::thread thread_;
};
