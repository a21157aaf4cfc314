#include "audio/ClockBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr double rate = ClockBridge::sampleRate;

// A stereo tone, continued from one block to the next; the right side is
// the left one negated.
struct Tone {
  double frequency = 440;
  double amplitude = 0.5;
  int64_t next = 0;

  std::vector<float> block(int frames) {
    std::vector<float> interleaved;
    for (int k = 0; k < frames; ++k, ++next) {
      const auto value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * next / rate));
      interleaved.insert(interleaved.end(), {value, -value});
    }
    return interleaved;
  }
};

// The largest break of a sine's recurrence s[n+1] + s[n-1] = 2 cos(w) s[n]
// over the left side from `from` on: about 1e-7 for a clean tone, a good part
// of the amplitude at a gap, a skip or inserted silence.
double largestBreak(const std::vector<float>& interleaved, size_t from, double frequency) {
  const double twoCos = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
  double largest = 0;
  for (size_t n = std::max<size_t>(from, 1) + 1; n + 1 < interleaved.size() / 2; ++n) {
    const double s0 = interleaved[2 * (n - 1)], s1 = interleaved[2 * n], s2 = interleaved[2 * (n + 1)];
    largest = std::max(largest, std::abs(s2 + s0 - twoCos * s1));
  }
  return largest;
}

// A writer and a reader on clocks `writerRate` and `rate` apart, each in
// blocks of its own size, run for `seconds`: what the reader got.
struct Result {
  std::vector<float> read;
  int largestWaiting = 0;
};
using Source = std::function<std::vector<float>(int frames)>;
Result run(ClockBridge& bridge, const Source& source, double writerRate, int writerBlock, int readerBlock,
           double seconds, const std::vector<int>& writerJitter = {}) {
  Result result;
  double writerTime = 0, readerTime = 0;
  size_t written = 0;
  while (readerTime < seconds) {
    if (writerTime <= readerTime) {
      const int frames = writerBlock + (writerJitter.empty() ? 0 : writerJitter[written % writerJitter.size()]);
      bridge.write(source(frames));
      writerTime += frames / writerRate;
      ++written;
    } else {
      std::vector<float> block(2 * static_cast<size_t>(readerBlock));
      bridge.read(block);
      result.read.insert(result.read.end(), block.begin(), block.end());
      readerTime += readerBlock / rate;
      result.largestWaiting = std::max(result.largestWaiting, bridge.waitingFrames());
    }
  }
  return result;
}

Source toneSource(Tone& tone) {
  return [&tone](int frames) { return tone.block(frames); };
}

// Frames numbered from 1 on both sides.
Source countingSource() {
  return [next = 1](int frames) mutable {
    std::vector<float> interleaved;
    for (int k = 0; k < frames; ++k, ++next) interleaved.insert(interleaved.end(), {float(next), float(next)});
    return interleaved;
  };
}

// Where the sound starts in what was read.
size_t firstSound(const std::vector<float>& interleaved) {
  size_t n = 0;
  while (n < interleaved.size() && interleaved[n] == 0.0f) ++n;
  return n / 2;
}

TEST(ClockBridge, onClocksThatAgreeTheSoundPassesUnchangedWhateverTheBlockSizes) {
  ClockBridge bridge;
  // Blocks of 5 to 15 ms that average 10 ms, read in 10 ms blocks.
  const Result result = run(bridge, countingSource(), rate, 480, 480, 20, {-240, 240, 0, 120, -120, 0, 240, -240});

  // Every frame after the first, one after the other, none changed.
  const size_t start = firstSound(result.read);
  ASSERT_LT(start, result.read.size() / 2);
  const float first = result.read[2 * start];
  size_t unchanged = 0;
  for (size_t n = start; n < result.read.size() / 2; ++n, ++unchanged) {
    const float expected = first + static_cast<float>(n - start);
    if (result.read[2 * n] != expected || result.read[2 * n + 1] != expected) break;
  }
  EXPECT_EQ(unchanged, result.read.size() / 2 - start);
  EXPECT_EQ(bridge.underruns(), 0);
  EXPECT_EQ(bridge.ratio(), 1.0);
  EXPECT_LE(start, 1'440u + 480u) << "it starts once 30 ms wait";
}

TEST(ClockBridge, aWriterFasterOrSlowerThanTheReaderIsFollowedWithoutABreak) {
  for (const double ppm : {300.0, -300.0, 600.0, -600.0}) {
    SCOPED_TRACE(ppm);
    ClockBridge bridge;
    Tone tone;
    const Result result = run(bridge, toneSource(tone), rate * (1 + ppm * 1e-6), 441, 480, 60);
    const size_t start = firstSound(result.read);
    EXPECT_LT(largestBreak(result.read, start, tone.frequency), 1e-3);
    EXPECT_EQ(bridge.underruns(), 0);
    // The reserve stays within its bounds, or close, instead of growing or
    // running out.
    EXPECT_LT(result.largestWaiting, 2'880 + 1'000 + 2 * 480);
  }
}

TEST(ClockBridge, aReaderThatComesBackAfterAPauseIsNoLaterThanAtTheStart) {
  ClockBridge bridge;
  Tone tone;
  run(bridge, toneSource(tone), rate, 480, 480, 1);
  // Two seconds of writing with nobody reading.
  for (int k = 0; k < 200; ++k) bridge.write(tone.block(480));
  EXPECT_LE(bridge.waitingFrames(), 1'440);

  std::vector<float> block(2 * 480);
  bridge.read(block);
  EXPECT_LE(bridge.waitingFrames(), 1'440);
  EXPECT_LT(largestBreak(block, 0, tone.frequency), 1e-3);
}

TEST(ClockBridge, aWriterThatStopsLeavesSilenceAndTheReaderStartsOverWhenItIsBack) {
  ClockBridge bridge;
  Tone tone;
  run(bridge, toneSource(tone), rate, 480, 480, 1);
  std::vector<float> block(2 * 4'800);
  bridge.read(block);
  EXPECT_EQ(bridge.underruns(), 1);
  EXPECT_EQ(block.back(), 0.0f);

  bridge.write(tone.block(480));
  std::vector<float> small(2 * 480);
  bridge.read(small);
  EXPECT_EQ(small, std::vector<float>(small.size(), 0.0f)) << "not before 30 ms wait again";
  bridge.write(tone.block(1'440));
  bridge.read(small);
  EXPECT_NE(small.front(), 0.0f);
}

TEST(ClockBridge, whatAHeldUpWriterWritesLateIsReadWholeAfterTheSilence) {
  // Bounds wide enough for the larger reserve left afterwards: the frames
  // pass unchanged.
  ClockBridge bridge(ClockBridge::Timing{.highWaterFrames = 9'600});
  Source source = countingSource();
  const Result steady = run(bridge, source, rate, 480, 480, 1);
  const float lastRead = steady.read[steady.read.size() - 2];
  // The writer is held up for 100 ms, while the reader goes on: it runs dry.
  std::vector<float> dry(2 * 4'800);
  bridge.read(dry);
  ASSERT_EQ(bridge.underruns(), 1);
  // Then it writes all it owes at once, and goes on as before.
  bridge.write(source(4'800));
  const Result after = run(bridge, source, rate, 480, 480, 0.5);

  // Every frame comes, in order, from the first read after the held-up one
  // to the last.
  std::vector<float> read = dry;
  read.insert(read.end(), after.read.begin(), after.read.end());
  std::vector<float> left;
  for (size_t k = 0; k < read.size(); k += 2)
    if (read[k] != 0.0f) left.push_back(read[k]);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.front(), lastRead + 1);
  for (size_t k = 1; k < left.size(); ++k) ASSERT_EQ(left[k], left[k - 1] + 1) << k;
  EXPECT_EQ(bridge.underruns(), 1);
}

TEST(ClockBridge, resetForgetsWhatWaits) {
  ClockBridge bridge;
  Tone tone;
  bridge.write(tone.block(2'000));
  bridge.reset();
  EXPECT_EQ(bridge.waitingFrames(), 0);
  std::vector<float> block(2 * 480, 1.0f);
  bridge.read(block);
  EXPECT_EQ(block, std::vector<float>(block.size(), 0.0f));
}

}  // namespace
