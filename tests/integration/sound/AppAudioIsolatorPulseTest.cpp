/*
 * Runs the application audio isolator against a private PulseAudio daemon per test, with two tone
 * players as the applications. Each tone's stream is found by its new PID; one PID is isolated,
 * then the recording path (system capture mixed with the isolator's bridge), the real output and
 * other monitor recorders are checked by the level of each frequency over the last second. The
 * tests also check that isolating moves only that stream, that stopping moves it back and leaves
 * no modules, and that a run killed mid-isolation is swept by the next isolator.
 */
#include "CaptureRecorder.h"
#include "IsolatedEnvironment.h"
#include "OutputMonitor.h"
#include "PrivatePulseDaemon.h"
#include "ServerView.h"
#include "ToneLevel.h"
#include "TonePlayer.h"

#include "audio/AppAudioIsolator.h"
#include "audio/PCMAudioMixer.h"
#include "platform/sound/pulse/PulseSoundServerControl.h"
#include "platform/sound/pulse/PulseSystemAudioCapture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Used both for the level windows and as parec's capture rate, so seconds convert to samples the
// same way everywhere.
constexpr int sampleRate = 48'000;
// Two distinct frequencies, so typicalAmplitude can measure each application apart in one mixed
// signal.
constexpr double isolatedFrequency = 440;
constexpr double otherFrequency = 1000;
// Two tones added stay below the mixer's soft clipping (0.85).
constexpr double toneAmplitude = 0.3;
// Expected heard level of the isolated tone: 0.15 × 0.3 = 0.045.
constexpr float listenVolume = 0.15f;
// Longer than any test runs, so the tones never end during a check.
constexpr double toneSeconds = 20;
// A new monitor stream can stay silent for 2 s.
constexpr auto soundLimit = 4s;
// Building waits for two new private sinks to deliver, up to 3 s.
constexpr auto isolationLimit = 6s;
// The daemon's real sink: every stream but the isolated one must stay on it, and it must stay the
// default.
const QString realOutput = PrivatePulseDaemon::sinkName;

// The left channel of 16-bit interleaved stereo buffers, as floats.
std::vector<float> leftChannel(const std::vector<CaptureRecorder::Received>& buffers, size_t firstBuffer = 0) {
  std::vector<float> samples;
  for (size_t b = firstBuffer; b < buffers.size(); ++b) {
    const AudioSampleBuffer& buffer = buffers[b].buffer;
    for (int frame = 0; frame < buffer.frameCount; ++frame) {
      int16_t sample = 0;
      // Each frame is 4 bytes (two 16-bit samples), and the first 2 are the left one; memcpy
      // avoids an unaligned read.
      std::memcpy(&sample, buffer.planes[0].data() + frame * 4, sizeof sample);
      // Divides by 32767, so full-scale positive becomes 1.0.
      samples.push_back(static_cast<float>(sample) / 32767.0f);
    }
  }
  return samples;
}

// Polls every 20 ms on the calling thread with no event loop; the condition is checked at least
// once, and false comes only after the deadline has passed.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Starts a tone and returns its player's pid, once its stream is playing.
int32_t startTone(TonePlayer& tone, const PrivatePulseDaemon& daemon) {
  const ServerView server(daemon);
  std::set<int32_t> before;
  // PIDs already playing are noted first, so only a stream that appears after play counts as this
  // tone's.
  for (const ServerView::Stream& stream : server.streams()) before.insert(stream.pid);
  // Returns 0 when the player cannot start, the same value as when no new stream shows within 2 s.
  if (!tone.play(daemon.server())) return 0;
  int32_t pid = 0;
  eventually(
      [&] {
        for (const ServerView::Stream& stream : server.streams())
          if (stream.pid != 0 && !before.contains(stream.pid)) pid = stream.pid;
        return pid != 0;
      },
      2s);
  return pid;
}

// The recording path of the engine: system audio (what the applications
// play to the default output) with the isolator's bridge mixed in while it
// is active.
struct RecordingPath {
  // Members are built in declaration order, so recorder exists before its handlers are taken for
  // stream, and stream is destroyed before recorder, as CaptureRecorder requires. The isolator is
  // held by reference and must outlive the path.
  RecordingPath(const PrivatePulseDaemon& daemon, AudioIsolation& isolator)
      : capture(daemon.server()),
        stream(capture.createStream(
            [&isolator, mixed = recorder.bufferHandler()](const AudioSampleBuffer& buffer) {
              PCMAudioMixer::Inputs inputs;
              inputs.makeOutputBuffer = true;
              const AudioSampleBuffer system =
                  isolator.isActive() ? PCMAudioMixer::withIsolated(buffer, isolator.recordingBridge()) : buffer;
              const auto result = PCMAudioMixer::processAndMix(system, system.presentationTime, inputs);
              // Only buffers for which the mixer made an output are recorded.
              if (result.outputBuffer) mixed(*result.outputBuffer);
            },
            recorder.stopHandler())) {}

  size_t bufferCount() const { return recorder.buffers().size(); }

  CaptureRecorder recorder;
  PulseSystemAudioCapture capture;
  std::unique_ptr<SystemAudioStream> stream;
};

// Another program that records the default output's monitor, as a call or a
// second recorder does: parec, left to follow the default output.
class DefaultMonitorRecorder {
 public:
  bool start(const QString& server) {
    // The temporary file must be opened so that it exists and has a name for parec to write into.
    if (!file_.open()) return false;
    parec_.setStandardOutputFile(file_.fileName());
    parec_.setStandardErrorFile(QProcess::nullDevice());
    // Raw interleaved float32 stereo at the test rate from @DEFAULT_MONITOR@, so parec follows
    // whichever sink is the default.
    parec_.start(
        QStringLiteral("parec"),
        {QStringLiteral("--server=%1").arg(server), QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
         QStringLiteral("--rate=%1").arg(sampleRate), QStringLiteral("--channels=2"),
         QStringLiteral("--latency-msec=20"), QStringLiteral("--device=@DEFAULT_MONITOR@")});
    return parec_.waitForStarted();
  }
  ~DefaultMonitorRecorder() {
    // Killing parec on destruction keeps it from outliving the test's daemon.
    parec_.kill();
    parec_.waitForFinished();
  }

  std::vector<float> leftChannel() const {
    QFile recorded(file_.fileName());
    if (!recorded.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = recorded.readAll();
    // Each frame is 8 bytes (two float32), so a trailing partial frame is dropped; 16 bytes give 2
    // left samples.
    std::vector<float> left(static_cast<size_t>(bytes.size()) / 8);
    // The left sample is the first 4 bytes of each frame.
    for (size_t frame = 0; frame < left.size(); ++frame) std::memcpy(&left[frame], bytes.constData() + 8 * frame, 4);
    return left;
  }

 private:
  QTemporaryFile file_;
  QProcess parec_;
};

struct Levels {
  double isolated = 0;
  double other = 0;
};

// The typical levels of the last second: a short dropout of a loaded machine
// is not a lower level (the continuity tests look for those).
Levels levelsOfLastSecond(const std::vector<float>& samples) {
  // The end in seconds is the sample count over the rate: 72 000 samples give 1.5 s, so the window
  // is 0.5 s to 1.5 s.
  const double end = static_cast<double>(samples.size()) / sampleRate;
  return {typicalAmplitude(samples, isolatedFrequency, sampleRate, end - 1, end),
          typicalAmplitude(samples, otherFrequency, sampleRate, end - 1, end)};
}

// Each test has a sound server of its own, so that what a failed test leaves
// on it reaches no other test.
TEST(AppAudioIsolatorPulse, recordsTheApplicationOnceAtFullLevelWhileItIsHeardQuieterAndMovesNothingElse) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  const ServerView server(daemon);
  // Records the real output itself, which is what a listener hears.
  OutputMonitor speakers(daemon.server(), realOutput);
  ASSERT_TRUE(speakers.isRecording());
  AppAudioIsolator isolator(PulseSoundServerControl::connector(daemon.server()));
  RecordingPath recording(daemon, isolator);
  QString error;
  ASSERT_TRUE(recording.stream->start(error)) << error.toStdString();
  TonePlayer isolatedTone(isolatedFrequency, toneAmplitude, toneSeconds);
  TonePlayer otherTone(otherFrequency, toneAmplitude, toneSeconds);
  const int32_t isolatedPID = startTone(isolatedTone, daemon);
  const int32_t otherPID = startTone(otherTone, daemon);
  ASSERT_TRUE(isolatedPID > 0 && otherPID > 0);
  // Both tones must reach over 0.8 × 0.3 = 0.24 in the recording before isolation, so later levels
  // compare against a working start.
  ASSERT_TRUE(recording.recorder.waitUntil(soundLimit, [](const auto& buffers, const QStringList&) {
    const Levels levels = levelsOfLastSecond(leftChannel(buffers));
    return levels.isolated > 0.8 * toneAmplitude && levels.other > 0.8 * toneAmplitude;
  }));

  // Isolates the first tone's PID with the listening volume.
  isolator.updateConfiguration(isolatedPID, std::nullopt, listenVolume, true);
  ASSERT_TRUE(eventually([&] { return isolator.isActive(); }, isolationLimit));
  // Isolation moves only the chosen stream to the private sink and leaves the default untouched.
  EXPECT_EQ(server.sinkOf(isolatedPID), QStringLiteral("brivora_isolated"));
  EXPECT_EQ(server.sinkOf(otherPID), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);

  // Let the bridges fill.
  std::this_thread::sleep_for(400ms);
  // Marks where post-isolation audio starts, so the levels below use only what came after the
  // bridges filled.
  const size_t firstBuffer = recording.bufferCount();
  const size_t firstFrame = speakers.frames();
  std::this_thread::sleep_for(1000ms);
  const Levels recorded = levelsOfLastSecond(leftChannel(recording.recorder.buffers(), firstBuffer));
  const Levels heard = levelsOfLastSecond(speakers.leftChannel(firstFrame));

  // Recorded tones stay at full level: 0.3 within ±0.03.
  EXPECT_NEAR(recorded.isolated, toneAmplitude, 0.1 * toneAmplitude);
  EXPECT_NEAR(recorded.other, toneAmplitude, 0.1 * toneAmplitude);
  // The listening copy is scaled on our side, played at 100 % stream volume.
  EXPECT_NEAR(heard.isolated, listenVolume * toneAmplitude, 0.15 * listenVolume * toneAmplitude);
  EXPECT_NEAR(heard.other, toneAmplitude, 0.1 * toneAmplitude);

  isolator.stop();
  EXPECT_FALSE(isolator.isActive());
  // Stopping must move the stream back to the real output and unload every module the isolator
  // loaded.
  EXPECT_EQ(server.sinkOf(isolatedPID), realOutput);
  EXPECT_EQ(server.sinkOf(otherPID), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);
  EXPECT_TRUE(server.ourModules().isEmpty()) << server.ourModules().join(u'\n').toStdString();
  recording.stream->stop();
}

// Here parec starts before isolation and there is no recording path, so it acts as another program
// listening to the default output.
TEST(AppAudioIsolatorPulse, anotherRecorderOfTheDefaultOutputKeepsHearingEveryApplication) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  TonePlayer isolatedTone(isolatedFrequency, toneAmplitude, toneSeconds);
  TonePlayer otherTone(otherFrequency, toneAmplitude, toneSeconds);
  const int32_t isolatedPID = startTone(isolatedTone, daemon);
  ASSERT_GT(startTone(otherTone, daemon), 0);
  ASSERT_GT(isolatedPID, 0);
  DefaultMonitorRecorder recorder;
  ASSERT_TRUE(recorder.start(daemon.server()));

  AppAudioIsolator isolator(PulseSoundServerControl::connector(daemon.server()));
  isolator.updateConfiguration(isolatedPID, std::nullopt, listenVolume, true);
  ASSERT_TRUE(eventually([&] { return isolator.isActive(); }, isolationLimit));
  // Sleeping 1.5 s after activation makes the last second of parec's file lie wholly after
  // isolation began.
  std::this_thread::sleep_for(1500ms);

  // What the user hears: the other application whole, this one at the
  // listening level.
  const Levels heard = levelsOfLastSecond(recorder.leftChannel());
  EXPECT_NEAR(heard.other, toneAmplitude, 0.1 * toneAmplitude);
  EXPECT_NEAR(heard.isolated, listenVolume * toneAmplitude, 0.15 * listenVolume * toneAmplitude);
}

TEST(AppAudioIsolatorPulse, whatADeadRunLeftIsSweptAtTheNextStart) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  const ServerView server(daemon);
  TonePlayer tone(isolatedFrequency, toneAmplitude, toneSeconds);
  const int32_t pid = startTone(tone, daemon);
  ASSERT_GT(pid, 0);

  QProcess helper;
  helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The helper isolates the PID on the given server and prints "active" once it has done so.
  helper.start(QStringLiteral(ISOLATION_HELPER), {daemon.server(), QString::number(pid)});
  // waitForReadyRead takes milliseconds as an int: 6 s gives 6000.
  ASSERT_TRUE(helper.waitForReadyRead(std::chrono::milliseconds(isolationLimit).count()));
  ASSERT_EQ(helper.readLine().trimmed(), QByteArray("active"));
  // A kill gives the helper no chance to clean up, which leaves one module and the moved stream on
  // the server.
  helper.kill();
  helper.waitForFinished();

  EXPECT_EQ(server.ourModules().size(), 1) << server.ourModules().join(u'\n').toStdString();
  EXPECT_EQ(server.sinkOf(pid), QStringLiteral("brivora_isolated"));

  // Only constructing the next isolator must clean up, with no configuration and no start call.
  AppAudioIsolator nextRun(PulseSoundServerControl::connector(daemon.server()));
  EXPECT_TRUE(eventually([&] { return server.ourModules().isEmpty(); }, 3s))
      << server.ourModules().join(u'\n').toStdString();
  EXPECT_EQ(server.sinkOf(pid), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);
}

}  // namespace
