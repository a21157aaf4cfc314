#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

// Carries stereo sound at 48 kHz from a writer paced by one clock to a
// reader paced by another (a private output's and the real output's), with
// nothing dropped and nothing inserted on the way.
//
// The reader starts once `primeFrames` wait, and then always gets as many
// frames as it asks for. The least number of frames waiting in each quarter
// second of reading, the reserve, is kept between `lowWaterFrames` and
// `highWaterFrames`: while it is, the sound passes unchanged; once it is
// not, the sound is resampled (cubic interpolation) at a ratio that brings
// it back, by a tenth of the distance per second and by 0.2 % at most (3
// cents, ten times what two sound cards' clocks differ by). So two clocks
// that agree never change the sound, however unevenly either side comes or
// a hiccup shifts the reserve within the bounds, and two that differ are
// followed smoothly. Only a writer that runs dry for longer than the reserve
// leaves silence (and the reader starts over once `primeFrames` wait
// again); what it then writes late, a held-up writer's frames all at once,
// is read whole after the silence, and the reserve is that much larger
// from then on. A reader that stops reading for `absentFrames` of writing
// finds only the newest `primeFrames` when it comes back, so that it is
// never late by more than that.
//
// Safe from any thread: each call holds a lock for the time of one copy, and
// nothing is allocated after construction.
class ClockBridge {
 public:
  static constexpr int sampleRate = 48'000;

  struct Timing {
    int primeFrames = 1'440;      // 30 ms
    int lowWaterFrames = 480;     // 10 ms
    int highWaterFrames = 2'880;  // 60 ms
    int absentFrames = 38'400;    // 0.8 s
    int capacityFrames = 48'000;  // 1 s
  };

  ClockBridge() : ClockBridge(Timing{}) {}
  explicit ClockBridge(Timing timing);

  // Interleaved left/right frames.
  void write(std::span<const float> interleaved);
  // Fills every frame of `interleaved` (left/right): silence until the
  // bridge has started.
  void read(std::span<float> interleaved);
  // Forgets everything waiting; the reader starts over.
  void reset();

  int waitingFrames() const;
  // The frames per read frame it currently consumes.
  double ratio() const;
  // Times the reader found the bridge empty after it had started.
  int64_t underruns() const;

 private:
  // With the lock held.
  float waiting(int frame, int channel) const;
  void drop(int frames);
  void adjustRatio(int readFrames);

  const Timing timing_;
  std::vector<float> buffer_;   // capacity frames, interleaved
  int first_ = 0;               // frame index of the oldest waiting frame
  int count_ = 0;               // frames waiting
  float previous_[2] = {0, 0};  // the frame before the oldest waiting one
  double position_ = 0;         // of the next frame read, past the oldest waiting one
  double ratio_ = 1;
  bool started_ = false;
  bool hasRunDry_ = false;  // since it last started
  int writtenSinceRead_ = 0;
  int leastWaiting_ = 0;  // in the current quarter second
  int readInWindow_ = 0;
  int64_t underruns_ = 0;
  mutable std::mutex lock_;
};
