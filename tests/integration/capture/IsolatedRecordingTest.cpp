#include "AnimatedWindow.h"
#include "EngineHarness.h"
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "media/MediaProbe.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/ToneLevel.h"
#include "sound/TonePlayer.h"

#include "audio/AudioIsolation.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr int sampleRate = 48'000;
constexpr double isolatedFrequency = 440;
constexpr double otherFrequency = 1000;
constexpr double isolatedAmplitude = 0.3;
constexpr double otherAmplitude = 0.15;
constexpr float listenVolume = 0.15f;
constexpr double toneSeconds = 30;
// Building waits for two new private sinks to deliver, up to 3 s.
constexpr auto isolationLimit = 6s;

// A sound server of its own: isolating changes the default output, which
// other tests must not see.
class IsolatedRecording : public IsolatedEnvironment {};

}  // namespace

TEST_F(IsolatedRecording, theIsolatedApplicationIsInTheFileOnceAtFullLevelAndTheOthersAtTheirOwn) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  TonePlayer isolatedTone(isolatedFrequency, isolatedAmplitude, toneSeconds);
  TonePlayer otherTone(otherFrequency, otherAmplitude, toneSeconds);
  AnimatedWindow window({260, 190, 320, 240});
  EngineHarness harness(daemon.server());
  ASSERT_TRUE(harness.startIdleMonitor());
  ASSERT_TRUE(isolatedTone.play(daemon.server()));
  ASSERT_TRUE(otherTone.play(daemon.server()));

  RecordingEngine& engine = harness.engine();
  engine.configureAudio(true, false, std::nullopt);
  engine.configureVolumesAndIsolation(1.0f, 1.0f, static_cast<int32_t>(isolatedTone.processID()), std::nullopt,
                                      listenVolume);
  ASSERT_TRUE(spinUntil([&] { return harness.isolator().isActive(); }, isolationLimit));
  // Let the system audio move over to the new default output.
  spinFor(500ms);

  const QString path = u"%1/isolated.m4a"_s.arg(root());
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::window;
  request.selectedWindowID = window.id();
  request.outputPath = path;
  request.videoFormat = VideoFileFormat::m4a;
  ASSERT_FALSE(harness.start(request));
  spinFor(2500ms);
  ASSERT_EQ(harness.stop(), path);
  EXPECT_TRUE(harness.isolator().isActive());

  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(testing::Message() << "channel " << channel);
    const std::vector<float> sound = decodeAudioChannel(path, channel);
    ASSERT_GE(sound.size(), static_cast<size_t>(2 * sampleRate));
    // Once: neither doubled by a copy through the other output nor scaled by
    // the listening volume.
    EXPECT_NEAR(typicalAmplitude(sound, isolatedFrequency, sampleRate, 0.4, 1.9), isolatedAmplitude, 0.1 * isolatedAmplitude);
    EXPECT_NEAR(typicalAmplitude(sound, otherFrequency, sampleRate, 0.4, 1.9), otherAmplitude, 0.1 * otherAmplitude);
  }
}
