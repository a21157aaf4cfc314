#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "TestMicrophone.h"
#include "ToneMeasurement.h"
#include "TonePlayer.h"

#include "audio/MicrophoneCapturer.h"
#include "audio/PCMAudioMixer.h"
#include "platform/sound/pulse/PulseMicrophoneDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int sampleRate = 48'000;
constexpr double toneAmplitude = 0.5;
const double toneRms = toneAmplitude / std::sqrt(2.0);
// A new null sink renders its first 2 s at once: a tone played into it
// within that time is heard only when they are over.
constexpr auto firstSoundLimit = 4s;

QString uniqueName(const char* role) { return QStringLiteral("brivora_%1_%2").arg(role).arg(getpid()); }

struct Meter {
  float level = 0;
  std::vector<double> bars;
};

// Drains the capturer's ring as the recording mix does, keeping what it read,
// and keeps the meter reports, which arrive through the main event loop.
class Listener {
 public:
  explicit Listener(MicrophoneCapturer& capturer) : capturer_(capturer) {
    capturer.setMeterHandler([this](float level, const std::vector<double>& bars) { meters.push_back({level, bars}); });
  }

  // Until the condition holds over what was read so far, or the limit passes.
  bool listenUntil(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
    return spinUntil(
        [&] {
          std::vector<float> block(static_cast<size_t>(capturer_.ringBuffer().availableCount()));
          capturer_.ringBuffer().read(block);
          samples.insert(samples.end(), block.begin(), block.end());
          return condition();
        },
        limit);
  }

  // The last `seconds` of what was read.
  std::vector<float> tail(double seconds) const {
    const auto count = std::min(samples.size(), static_cast<size_t>(seconds * sampleRate));
    return {samples.end() - static_cast<std::ptrdiff_t>(count), samples.end()};
  }

  std::vector<float> samples;
  std::vector<Meter> meters;

 private:
  MicrophoneCapturer& capturer_;
};

// Half a second of steady tone in the last 0.6 s read, at that frequency.
bool hears(const Listener& listener, double frequency) {
  const ToneMeasurement tone = ToneMeasurement::of(listener.tail(0.6), sampleRate);
  return tone.seconds >= 0.5 && std::abs(tone.frequency - frequency) < 0.02 * frequency;
}

bool isIdle(const Meter& meter) { return meter.level == 0 && meter.bars == MeterReading::idle(16).bars; }

TEST(MicrophoneCapturerPulse, listsTheMicrophonesAndNoMonitors) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  TestMicrophone microphone(uniqueName("listed"));
  ASSERT_TRUE(microphone.isPlugged());
  PulseMicrophoneDevices devices;

  const std::vector<MicrophoneDevice> listed = MicrophoneCapturer::availableMicrophones(devices);

  EXPECT_NE(std::find(listed.begin(), listed.end(), MicrophoneDevice{microphone.id(), microphone.description()}),
            listed.end());
  for (const MicrophoneDevice& device : listed)
    EXPECT_FALSE(device.uniqueID.endsWith(u".monitor")) << device.uniqueID.toStdString();
  // The sink that feeds it has a monitor, which the server lists as well.
  const AudioInputList inputs = devices.inputs();
  EXPECT_TRUE(std::any_of(inputs.devices.begin(), inputs.devices.end(), [&](const AudioInputDevice& input) {
    return input.isMonitor && input.id == microphone.sink() + QStringLiteral(".monitor");
  }));
}

TEST(MicrophoneCapturerPulse, recordsTheMicrophoneAtItsLevelAndPitchAndMetersIt) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  TestMicrophone microphone(uniqueName("voice"));
  ASSERT_TRUE(microphone.isPlugged());
  PulseMicrophoneDevices devices;
  MicrophoneCapturer capturer(devices);
  Listener listener(capturer);
  TonePlayer tone(440, toneAmplitude, 6.0);

  capturer.start(microphone.id());
  ASSERT_TRUE(listener.listenUntil(2s, [&] { return capturer.isRunning(); }));
  ASSERT_TRUE(tone.play({}, microphone.sink()));

  ASSERT_TRUE(listener.listenUntil(firstSoundLimit, [&] { return hears(listener, 440); }));
  EXPECT_TRUE(capturer.isRunning());
  EXPECT_NEAR(ToneMeasurement::of(listener.tail(0.6), sampleRate).rms, toneRms, 0.1 * toneRms);
  ASSERT_FALSE(listener.meters.empty());
  EXPECT_GT(listener.meters.back().level, 0.5f);
  EXPECT_TRUE(std::all_of(listener.meters.back().bars.begin(), listener.meters.back().bars.end(),
                          [](double bar) { return bar > 0.12; }));

  capturer.stop();

  ASSERT_TRUE(listener.listenUntil(1s, [&] { return !capturer.isRunning() && isIdle(listener.meters.back()); }));
  EXPECT_EQ(microphone.recorderCount(), 0);
}

TEST(MicrophoneCapturerPulse, switchingMicrophonesWhileRunningRecordsOnlyTheNewOne) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  TestMicrophone first(uniqueName("first"));
  TestMicrophone second(uniqueName("second"));
  ASSERT_TRUE(first.isPlugged() && second.isPlugged());
  PulseMicrophoneDevices devices;
  MicrophoneCapturer capturer(devices);
  Listener listener(capturer);
  TonePlayer low(440, toneAmplitude, 8.0);
  TonePlayer high(660, toneAmplitude, 8.0);
  capturer.start(first.id());
  ASSERT_TRUE(listener.listenUntil(2s, [&] { return capturer.isRunning(); }));
  ASSERT_TRUE(low.play({}, first.sink()));
  ASSERT_TRUE(listener.listenUntil(firstSoundLimit, [&] { return hears(listener, 440); }));

  capturer.start(second.id());
  ASSERT_TRUE(listener.listenUntil(2s, [&] { return second.recorderCount() == 1; }));
  ASSERT_TRUE(high.play({}, second.sink()));

  ASSERT_TRUE(listener.listenUntil(firstSoundLimit, [&] { return hears(listener, 660); }));
  EXPECT_TRUE(capturer.isRunning());
  // One tone alone: the first microphone no longer adds to it.
  EXPECT_NEAR(ToneMeasurement::of(listener.tail(0.6), sampleRate).rms, toneRms, 0.1 * toneRms);
  EXPECT_EQ(first.recorderCount(), 0);
  EXPECT_EQ(second.recorderCount(), 1);
}

TEST(MicrophoneCapturerPulse, staysStoppedPromptlyWithoutAServer) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PulseMicrophoneDevices devices(QStringLiteral("unix:/nonexistent/brivora-pulse/native"));
  MicrophoneCapturer capturer(devices);
  Listener listener(capturer);
  const auto before = std::chrono::steady_clock::now();

  EXPECT_TRUE(MicrophoneCapturer::availableMicrophones(devices).empty());
  capturer.start(std::nullopt);
  capturer.stop();

  // The stop runs after the start, so its idle meter marks the start's end.
  ASSERT_TRUE(listener.listenUntil(1s, [&] { return !listener.meters.empty(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
  EXPECT_FALSE(capturer.isRunning());
  EXPECT_TRUE(listener.samples.empty());
}

}  // namespace
