#include "AnimatedWindow.h"
#include "BusyMachine.h"
#include "EngineHarness.h"
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "media/MediaProbe.h"
#include "sound/HeldUpSoundServerControl.h"
#include "sound/IsolationScene.h"
#include "sound/OutputMonitor.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/ToneContinuity.h"
#include "sound/ToneLevel.h"
#include "sound/TonePlayer.h"

#include "audio/AudioIsolation.h"
#include "audio/ClockBridge.h"
#include "platform/sound/pulse/PulseSoundServerControl.h"

#include <algorithm>
#include <iostream>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using namespace IsolationScene;

constexpr int sampleRate = 48'000;
constexpr double toneSeconds = 30;
// Building waits for two new private sinks to deliver, up to 3 s.
constexpr auto isolationLimit = 6s;

// Building on a loaded machine, where the private sink is slower to deliver.
constexpr auto loadedIsolationLimit = 15s;

// A sound server of its own: isolating changes the default output, which
// other tests must not see.
class IsolatedRecording : public IsolatedEnvironment {};

// The two tones playing, a window to record and the engine with its idle
// monitor running, on a server of the test's own.
class IsolatedTake : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    REQUIRE_TEST_SERVICE("pulseaudio");
    ASSERT_TRUE(daemon.isRunning());
    harness = std::make_unique<EngineHarness>(daemon.server(), nullptr, overrides());
    ASSERT_TRUE(harness->startIdleMonitor());
    ASSERT_TRUE(isolatedTone.play(daemon.server()));
    ASSERT_TRUE(otherTone.play(daemon.server()));
    harness->engine().configureAudio(true, false, std::nullopt);
  }

  virtual EngineHarness::Overrides overrides() { return {}; }

  void isolate(float volume) {
    harness->engine().configureVolumesAndIsolation(1.0f, 1.0f, static_cast<int32_t>(isolatedTone.processID()),
                                                   std::nullopt, volume);
  }

  bool start(const QString& path) {
    RecordingSessionRequest request;
    request.mode = CaptureTargetMode::window;
    request.selectedWindowID = window.id();
    request.outputPath = path;
    request.videoFormat = VideoFileFormat::m4a;
    return !harness->start(request);
  }

  // Both tones in the file from `fromSeconds` on, but for its edges.
  static ToneContinuity continuityOfFile(const QString& path, double fromSeconds) {
    const std::vector<float> left = decodeAudioChannel(path, 0);
    const auto edge = static_cast<size_t>(edgeSeconds * sampleRate);
    const auto from = std::max(edge, static_cast<size_t>(fromSeconds * sampleRate));
    if (left.size() <= from + edge) return {};
    return ToneContinuity::of(std::span(left).subspan(from, left.size() - from - edge),
                              {isolatedFrequency, otherFrequency}, isolatedAmplitude);
  }

  struct Take {
    ToneContinuity inTheFile;  // both tones
    ToneContinuity delivered;  // the isolated one, at its private output
    std::string described;
  };
  // Stops the recording and compares the file with what the private output
  // delivered meanwhile; says both, with the machine's load.
  Take stopAndCompare(const QString& path, const OutputMonitor& sink, size_t sinkFrom, double fileFromSeconds = 0) {
    const double load = BusyMachine::loadAverage();
    const std::vector<float> atTheSink = sink.leftChannel(sinkFrom);
    if (harness->stop() != path) ADD_FAILURE() << "the recording did not end in " << path.toStdString();
    Take take{continuityOfFile(path, fileFromSeconds), ToneContinuity::of(atTheSink, {isolatedFrequency}, isolatedAmplitude), {}};
    take.described = "load " + std::to_string(load) + "; in the file: " + take.inTheFile.described() +
                     "; at the private output: " + take.delivered.described() + "; the bridge ran dry " +
                     std::to_string(harness->isolator().recordingBridge().underruns()) + " times";
    std::cout << take.described << "\n";
    RecordProperty("loadAverage", std::to_string(load));
    return take;
  }

  // Isolates the application, then records it for `length`, with the
  // machine loaded or not, and compares; none when that failed.
  std::optional<Take> recordWhileIsolated(const QString& name, std::chrono::seconds length, bool loaded) {
    isolate(listenVolume);
    if (!spinUntil([&] { return harness->isolator().isActive(); }, isolationLimit)) {
      ADD_FAILURE() << "the application was not isolated";
      return std::nullopt;
    }
    spinFor(500ms);
    OutputMonitor sink(daemon.server(), isolatedSink);
    std::optional<BusyMachine> busy;
    if (loaded) {
      busy.emplace(BusyMachine::threeTimesTheCores(root(), length + 8s));
      spinFor(2s);
    }
    const QString path = u"%1/%2.m4a"_s.arg(root(), name);
    const size_t sinkFrom = sink.frames();
    if (!sink.isRecording() || (busy && busy->processCount() == 0) || !start(path)) {
      ADD_FAILURE() << "the take could not start";
      return std::nullopt;
    }
    spinFor(length);
    return stopAndCompare(path, sink, sinkFrom);
  }

  PrivatePulseDaemon daemon;
  TonePlayer isolatedTone{isolatedFrequency, isolatedAmplitude, 60};
  TonePlayer otherTone{otherFrequency, otherAmplitude, 60};
  AnimatedWindow window{{260, 190, 320, 240}};
  std::unique_ptr<EngineHarness> harness;
};

class IsolatedRecordingUnderLoad : public IsolatedTake {};

// The isolator's own connection to the sound server is held up by a quarter
// of a second every second, as a loaded machine holds up one client thread
// while it runs another.
class IsolatedRecordingHeldUp : public IsolatedTake {
 protected:
  EngineHarness::Overrides overrides() override {
    return {.isolatorConnector =
                HeldUpSoundServerControl::connector(PulseSoundServerControl::connector(daemon.server()), 250ms, 1s)};
  }
};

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

// The private output's monitor is recorded beside the engine, on a
// connection of its own: whatever the sound server itself fails to deliver
// while the machine is loaded shows there too, and only that may be missing
// in the file.
TEST_F(IsolatedRecordingUnderLoad, theFileLosesNothingOfTheIsolatedApplicationThatItsPrivateOutputDelivered) {
  const std::optional<Take> take = recordWhileIsolated(u"loaded"_s, 12s, true);
  ASSERT_TRUE(take);
  // A break of the isolated tone, sound cut out or silence put in, moves
  // its phase.
  ASSERT_EQ(take->inTheFile.tones.size(), 2u);
  EXPECT_NEAR(take->inTheFile.tones[0].typicalAmplitude, isolatedAmplitude, 0.1 * isolatedAmplitude);
  EXPECT_LE(take->inTheFile.tones[0].phaseJumps, take->delivered.breaks()) << take->described;
}

// Isolating while recording moves the application's stream from the real
// output to the private one: one break where it changes paths, no more.
TEST_F(IsolatedRecordingUnderLoad, isolatingDuringALoadedRecordingLeavesOneBreakAtMost) {
  BusyMachine busy(BusyMachine::threeTimesTheCores(root(), 32s));
  ASSERT_GT(busy.processCount(), 0u);
  spinFor(2s);
  const QString path = u"%1/moved.m4a"_s.arg(root());
  ASSERT_TRUE(start(path));
  spinFor(3s);
  isolate(listenVolume);
  ASSERT_TRUE(spinUntil([&] { return harness->isolator().isActive(); }, loadedIsolationLimit));
  OutputMonitor sink(daemon.server(), isolatedSink);
  ASSERT_TRUE(sink.isRecording());
  spinFor(8s);
  // From shortly before the isolation was asked for: what it changes.
  const Take take = stopAndCompare(path, sink, 0, 2.5);
  // One break: a jump of the isolated tone's phase, and a dropout there.
  ASSERT_EQ(take.inTheFile.tones.size(), 2u);
  EXPECT_LE(take.inTheFile.tones[0].phaseJumps, take.delivered.breaks() + 1) << take.described;
  EXPECT_LE(take.inTheFile.dropouts, take.delivered.breaks() + 1) << take.described;
  EXPECT_EQ(take.inTheFile.tones[1].phaseJumps, 0) << take.described;
}

// What the isolator's own connection carries is only what the user hears:
// the recording takes the private output over its own connection, and a
// hold-up of the other costs it nothing.
TEST_F(IsolatedRecordingHeldUp, theFileLosesNothingWhileTheIsolatorsOwnConnectionIsHeldUp) {
  const std::optional<Take> take = recordWhileIsolated(u"heldup"_s, 6s, false);
  ASSERT_TRUE(take);
  ASSERT_EQ(take->inTheFile.tones.size(), 2u);
  EXPECT_EQ(harness->isolator().recordingBridge().underruns(), 0) << take->described;
  EXPECT_LE(take->inTheFile.tones[0].phaseJumps, take->delivered.breaks()) << take->described;
  EXPECT_LE(take->inTheFile.dropouts, take->delivered.breaks()) << take->described;
}
