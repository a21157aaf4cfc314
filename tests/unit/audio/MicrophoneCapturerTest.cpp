/*
 * Exercises MicrophoneCapturer against FakeMicrophoneDevices. The capturer picks a microphone from
 * the inputs, opens a capture on its sample queue, puts delivered blocks into its ring buffer, and
 * reports meter readings on the main thread. Starts and stops complete asynchronously, so tests
 * wait with spinUntil under a two-second limit. Time comes from an atomic clock the test moves,
 * which the capturer reads to space its reports.
 */
#include "EventLoopWait.h"
#include "FakeMicrophoneDevices.h"

#include "audio/MicrophoneCapturer.h"
#include "audio/PCMAudioMixer.h"
#include "core/MainQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The last field marks a monitor, which the capturer must never record.
const AudioInputDevice speakersMonitor{QStringLiteral("speakers.monitor"), QStringLiteral("Monitor of Speakers"), true};
const AudioInputDevice builtIn{QStringLiteral("builtin"), QStringLiteral("Built-in Microphone"), false};
const AudioInputDevice headset{QStringLiteral("headset"), QStringLiteral("Headset Microphone"), false};

AudioInputList serverInputs(std::optional<QString> defaultID = builtIn.id) {
  return {{speakersMonitor, builtIn, headset}, std::move(defaultID)};
}

// How long the capturer may take to start, deliver or stop.
constexpr std::chrono::seconds captureLimit{2};

// Amplitude times a sine advancing 0.13 rad per sample, so a 480-sample block is never silent.
std::vector<float> sine(float amplitude, int count) {
  std::vector<float> samples(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) samples[k] = amplitude * static_cast<float>(std::sin(0.13 * k));
  return samples;
}

// Reads exactly what waits, which leaves the ring empty.
std::vector<float> drain(FloatRingBuffer& ring) {
  std::vector<float> samples(static_cast<size_t>(ring.availableCount()));
  ring.read(samples);
  return samples;
}

struct Meter {
  float level = 0;
  std::vector<double> bars;
  bool onMainThread = false;
};

// Level 0 with the 16-bar idle reading, which is what every stop reports.
bool isIdle(const Meter& meter) { return meter.level == 0 && meter.bars == MeterReading::idle(16).bars; }

class MicrophoneCapturerTest : public ::testing::Test {
 protected:
  MicrophoneCapturerTest() {
    devices.setInputs(serverInputs());
    // Tests move `now` from the sample queue while the capturer reads it, hence the atomic.
    capturer = std::make_unique<MicrophoneCapturer>(devices, [this] { return now.load(); });
    capturer->setMeterHandler([this](float level, const std::vector<double>& bars) {
      meters.push_back({level, bars, MainQueue::isCurrentThreadMain()});
    });
  }

  // Starts and waits until a new capture runs; returns it.
  std::shared_ptr<FakeStreamState> startOn(const std::optional<QString>& deviceID) {
    // A new capture counts only once its stream is started and the capturer reports running. The
    // result is nullptr on timeout, so the caller's ASSERT_TRUE fails.
    const size_t before = devices.streams().size();
    capturer->start(deviceID);
    const bool running = spinUntil(
        [&] {
          const auto streams = devices.streams();
          return streams.size() == before + 1 && streams.back()->started && capturer->isRunning();
        },
        captureLimit);
    return running ? devices.streams().back() : nullptr;
  }

  // Stops and waits for the idle meter that ends every stop.
  bool stopAndWaitForIdleMeter() {
    const size_t before = meters.size();
    capturer->stop();
    // Waits for a new idle meter, since a report posted before the stop may arrive first.
    return spinUntil([&] { return meters.size() > before && isIdle(meters.back()); }, captureLimit);
  }

  FakeMicrophoneDevices devices;
  std::atomic<double> now = 1.0;
  std::vector<Meter> meters;  // main thread only
  std::unique_ptr<MicrophoneCapturer> capturer;
};

TEST_F(MicrophoneCapturerTest, listsTheMicrophonesInTheServersOrderWithoutMonitors) {
  // The default is a monitor here, yet the list keeps the server order and only leaves the monitor
  // out.
  devices.setInputs({{builtIn, speakersMonitor, headset}, speakersMonitor.id});

  const std::vector<MicrophoneDevice> expected{{builtIn.id, builtIn.name}, {headset.id, headset.name}};
  EXPECT_EQ(MicrophoneCapturer::availableMicrophones(devices), expected);
}

TEST_F(MicrophoneCapturerTest, listsNothingWithoutAServer) {
  devices.setInputs({});

  EXPECT_TRUE(MicrophoneCapturer::availableMicrophones(devices).empty());
}

TEST_F(MicrophoneCapturerTest, recordsTheChosenMicrophoneOnTheSampleQueue) {
  const auto stream = startOn(headset.id);

  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->deviceID, headset.id);
  // The capture must run on the capturer's sample queue, recognised by its name.
  EXPECT_EQ(stream->queue->name(), "com.brivora.mic.sample");
}

TEST_F(MicrophoneCapturerTest, recordsTheDefaultMicrophoneWhenNoneIsChosen) {
  devices.setInputs(serverInputs(headset.id));

  const auto stream = startOn(std::nullopt);

  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->deviceID, headset.id);
}

TEST_F(MicrophoneCapturerTest, recordsTheDefaultMicrophoneWhenTheChosenOneIsGone) {
  // An unknown id falls back to the server's default, builtIn.
  const auto stream = startOn(QStringLiteral("unplugged"));

  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->deviceID, builtIn.id);
}

TEST_F(MicrophoneCapturerTest, neverRecordsAMonitor) {
  // Both starts resolve to a monitor, one chosen and one by default, so neither may create a
  // stream.
  devices.setInputs(serverInputs(speakersMonitor.id));
  capturer->start(speakersMonitor.id);
  capturer->start(std::nullopt);

  // Starts run in order: once a third one runs, the first two have finished.
  ASSERT_TRUE(startOn(builtIn.id));
  const auto streams = devices.streams();
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0]->deviceID, builtIn.id);
}

TEST_F(MicrophoneCapturerTest, staysStoppedWithoutAnyMicrophone) {
  const auto first = startOn(builtIn.id);
  ASSERT_TRUE(first);
  FakeMicrophoneDevices::deliver(first, sine(0.5f, 480));
  ASSERT_TRUE(spinUntil([&] { return capturer->ringBuffer().availableCount() == 480; }, captureLimit));
  // With only a monitor left, the next start finds no microphone.
  devices.setInputs({{speakersMonitor}, speakersMonitor.id});

  capturer->start(std::nullopt);

  ASSERT_TRUE(spinUntil([&] { return !capturer->isRunning(); }, captureLimit));
  EXPECT_TRUE(first->stopped);
  EXPECT_EQ(devices.streams().size(), 1u);
  // Stopping for lack of a microphone also empties the ring.
  EXPECT_EQ(capturer->ringBuffer().availableCount(), 0);
}

TEST_F(MicrophoneCapturerTest, staysStoppedWhenTheCaptureCannotStart) {
  ASSERT_TRUE(startOn(builtIn.id));
  // Captures created from now on refuse to start, but they are still recorded.
  devices.setStreamsStart(false);

  capturer->start(headset.id);

  ASSERT_TRUE(spinUntil([&] { return !capturer->isRunning(); }, captureLimit));
  ASSERT_EQ(devices.streams().size(), 2u);
  EXPECT_EQ(devices.streams()[1]->deviceID, headset.id);
}

TEST_F(MicrophoneCapturerTest, startingAgainRebuildsTheCaptureOnTheNewMicrophone) {
  const auto first = startOn(builtIn.id);
  ASSERT_TRUE(first);
  FakeMicrophoneDevices::deliver(first, sine(0.5f, 480));
  ASSERT_TRUE(spinUntil([&] { return capturer->ringBuffer().availableCount() == 480; }, captureLimit));

  const auto second = startOn(headset.id);

  ASSERT_TRUE(second);
  EXPECT_EQ(second->deviceID, headset.id);
  EXPECT_TRUE(first->stopped);
  EXPECT_FALSE(second->stopped);
  EXPECT_TRUE(capturer->isRunning());
  // The old microphone's sound is not replayed.
  EXPECT_EQ(capturer->ringBuffer().availableCount(), 0);
  const std::vector<float> block = sine(0.25f, 480);
  FakeMicrophoneDevices::deliver(second, block);
  ASSERT_TRUE(spinUntil([&] { return capturer->ringBuffer().availableCount() == 480; }, captureLimit));
  // Only the new microphone's block is in the ring.
  EXPECT_EQ(drain(capturer->ringBuffer()), block);
}

TEST_F(MicrophoneCapturerTest, putsTheSamplesIntoTheRingAndReportsTheirLevelOnTheMainThread) {
  const auto stream = startOn(std::nullopt);
  ASSERT_TRUE(stream);
  const std::vector<float> block = sine(0.3f, 480);

  FakeMicrophoneDevices::deliver(stream, block);

  ASSERT_TRUE(spinUntil([&] { return !meters.empty(); }, captureLimit));
  // The report must equal computeWaveformBars with 16 bars and gain 1.
  const MeterReading expected = PCMAudioMixer::computeWaveformBars(block, 16, 1.0f);
  EXPECT_EQ(meters[0].level, expected.level);
  EXPECT_EQ(meters[0].bars, expected.bars);
  EXPECT_TRUE(meters[0].onMainThread);
  EXPECT_EQ(drain(capturer->ringBuffer()), block);
}

TEST_F(MicrophoneCapturerTest, reportsTheLevelAtMostEvery45Milliseconds) {
  const auto stream = startOn(std::nullopt);
  ASSERT_TRUE(stream);

  // Blocks 0.02 s apart: reports on blocks 0, 3, 6 and 9.
  for (int block = 0; block < 10; ++block) {
    // The clock is set on the sample queue just before each block. Reports come at 1.00, 1.06,
    // 1.12 and 1.18, since blocks 0.02 and 0.04 s after a report fall under 45 ms.
    FakeMicrophoneDevices::deliver(stream, sine(0.3f, 480), [this, block] { now = 1.0 + 0.02 * block; });
  }
  ASSERT_TRUE(spinUntil([&] { return capturer->ringBuffer().availableCount() == 10 * 480; }, captureLimit));
  ASSERT_TRUE(stopAndWaitForIdleMeter());

  // Four level reports, then the idle meter from the stop.
  ASSERT_EQ(meters.size(), 5u);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(isIdle(meters[k])) << k;
}

TEST_F(MicrophoneCapturerTest, gainRaisesTheBarsButNotTheLevel) {
  const auto stream = startOn(std::nullopt);
  ASSERT_TRUE(stream);
  const std::vector<float> block = sine(0.05f, 480);
  FakeMicrophoneDevices::deliver(stream, block);
  ASSERT_TRUE(spinUntil([&] { return meters.size() == 1; }, captureLimit));

  capturer->setMeterGain(2.0f);
  // Moving the clock 50 ms lets this block report despite the spacing.
  FakeMicrophoneDevices::deliver(stream, block, [this] { now = now + 0.05; });

  ASSERT_TRUE(spinUntil([&] { return meters.size() == 2; }, captureLimit));
  // Gain scales only the bars; the level stays that of the raw samples.
  EXPECT_EQ(meters[1].level, meters[0].level);
  EXPECT_EQ(meters[1].bars, PCMAudioMixer::computeWaveformBars(block, 16, 2.0f).bars);
  // 20·log10 2 / 44 higher.
  EXPECT_NEAR(meters[1].bars[0] - meters[0].bars[0], 0.137, 0.002);
}

TEST_F(MicrophoneCapturerTest, stopEndsTheCaptureEmptiesTheRingAndShowsTheIdleMeter) {
  const auto stream = startOn(std::nullopt);
  ASSERT_TRUE(stream);
  FakeMicrophoneDevices::deliver(stream, sine(0.3f, 480));
  ASSERT_TRUE(spinUntil([&] { return meters.size() == 1; }, captureLimit));

  ASSERT_TRUE(stopAndWaitForIdleMeter());

  EXPECT_FALSE(capturer->isRunning());
  EXPECT_TRUE(stream->stopped);
  EXPECT_EQ(capturer->ringBuffer().availableCount(), 0);
  EXPECT_TRUE(meters.back().onMainThread);
}

TEST_F(MicrophoneCapturerTest, stopWhileStoppedStillEmptiesTheRingAndShowsTheIdleMeter) {
  // Puts samples into the ring directly, with no capture running.
  capturer->ringBuffer().write(sine(0.3f, 480));

  ASSERT_TRUE(stopAndWaitForIdleMeter());

  EXPECT_EQ(capturer->ringBuffer().availableCount(), 0);
  EXPECT_TRUE(devices.streams().empty());
}

TEST_F(MicrophoneCapturerTest, canBeDrivenFromAnyThread) {
  // Gain and start are called from another thread; the report still arrives on the main thread
  // with the gain applied.
  std::thread worker([this] {
    capturer->setMeterGain(2.0f);
    capturer->start(headset.id);
  });
  worker.join();

  ASSERT_TRUE(spinUntil([&] { return capturer->isRunning(); }, captureLimit));
  const std::vector<float> block = sine(0.05f, 480);
  FakeMicrophoneDevices::deliver(devices.streams().back(), block);
  ASSERT_TRUE(spinUntil([&] { return meters.size() == 1; }, captureLimit));
  EXPECT_EQ(meters[0].bars, PCMAudioMixer::computeWaveformBars(block, 16, 2.0f).bars);
}

TEST_F(MicrophoneCapturerTest, destroyingItEndsTheCaptureAndDropsReportsOnTheirWay) {
  const auto stream = startOn(std::nullopt);
  ASSERT_TRUE(stream);
  FakeMicrophoneDevices::deliver(stream, sine(0.3f, 480));
  // Without running the main loop: the report stays posted but not run. The
  // capture's end waits for the delivery that posts it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Polls without running the event loop, so the posted report is not handled yet.
  while (capturer->ringBuffer().availableCount() < 480 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(capturer->ringBuffer().availableCount(), 480);

  // Destroying the capturer must stop the capture and discard the report that is still posted.
  capturer.reset();
  // Runs the main loop long enough for anything still posted to run.
  spinFor(std::chrono::milliseconds(30));

  EXPECT_TRUE(stream->stopped);
  EXPECT_TRUE(meters.empty());
}

}  // namespace
