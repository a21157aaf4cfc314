/*
 * Queues stamped sound blocks under one mutex with a running total of their length, so that put
 * asks the caller to wake the writer queue once per take.
 */
#include "capture/engine/SoundHandOff.h"

#include <utility>

SoundHandOff::SoundHandOff(std::chrono::milliseconds longestWait) : longestWait_(longestWait) {}

bool SoundHandOff::put(AudioSampleBuffer buffer, uint64_t generation) {
  const double seconds = buffer.format.sampleRate > 0 ? buffer.frameCount / buffer.format.sampleRate : 0;
  std::lock_guard lock(mutex_);
  waiting_.push_back({std::move(buffer), generation});
  waitingSeconds_ += seconds;
  // Once asked, later blocks return false until take clears the flag.
  if (takeAsked_ || waitingSeconds_ * 1000 < static_cast<double>(longestWait_.count())) return false;
  takeAsked_ = true;
  return true;
}

void SoundHandOff::take(std::vector<Block>& taken) {
  taken.clear();
  std::lock_guard lock(mutex_);
  taken.swap(waiting_);
  waitingSeconds_ = 0;
  takeAsked_ = false;
}
