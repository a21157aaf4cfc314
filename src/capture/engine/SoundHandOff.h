#pragma once

#include "platform/media/AudioSampleBuffer.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// Carries the system's sound from the sound client's thread to the writer
// queue a few blocks at a time, each block still as it was stamped: the
// writer queue is woken for the sound only once the sound waiting spans
// `longestWait`, and takes what waits whenever it runs for anything else
// (a picture, a pause, the silence fill, the stop). So the sound reaches
// it in the order it came, at most `longestWait` late, and before any task
// posted after it came; a recording with a picture at 30 frames a second or
// more wakes it for the picture alone. A zero `longestWait` wakes it for
// every block.
//
// Safe from any thread.
class SoundHandOff {
 public:
  struct Block {
    AudioSampleBuffer buffer;
    uint64_t generation = 0;  // the session it was captured for
  };

  explicit SoundHandOff(std::chrono::milliseconds longestWait);

  // Leaves a block for the writer queue. True when the caller must now post
  // a task there that takes it: no such task waits yet, and the sound
  // waiting spans `longestWait`.
  bool put(AudioSampleBuffer buffer, uint64_t generation);
  // Everything waiting, oldest first, into `taken` (emptied first). The
  // two vectors trade their memory, so that a steady stream of sound
  // allocates none here.
  void take(std::vector<Block>& taken);

 private:
  const std::chrono::milliseconds longestWait_;
  std::mutex mutex_;
  std::vector<Block> waiting_;
  double waitingSeconds_ = 0;
  bool takeAsked_ = false;
};
