#include "CaptureRecorder.h"
#include "IsolatedEnvironment.h"
#include "PrivatePulseDaemon.h"
#include "ToneLevel.h"
#include "ToneMeasurement.h"
#include "TonePlayer.h"

#include "platform/sound/pulse/PulseSystemAudioCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int sampleRate = 48'000;
constexpr double toneFrequency = 440;
constexpr double toneAmplitude = 0.5;
constexpr double frequencyTolerance = 0.02 * toneFrequency;
// A monitor on an idle null sink stays silent for up to 2 s: the sink renders
// 2 s ahead while nobody listens and hears of a listener only at its next
// wake-up. Every wait for sound allows that much on top.
constexpr auto firstSoundLimit = 4s;
// Long enough for a stopped or failed stream to have delivered anything still
// on its way.
constexpr auto settleTime = 200ms;
const QString headset = QStringLiteral("headset");

using Buffers = std::vector<CaptureRecorder::Received>;

// A stream delivering into a recorder; the members are destroyed stream
// first, then the recorder.
struct RecordedStream {
  explicit RecordedStream(const QString& server = {})
      : capture(server), stream(capture.createStream(recorder.bufferHandler(), recorder.stopHandler())) {}

  CaptureRecorder recorder;
  PulseSystemAudioCapture capture;
  std::unique_ptr<SystemAudioStream> stream;
};

bool heardTone(CaptureRecorder& recorder, double seconds) {
  return recorder.waitUntil(firstSoundLimit, [seconds](const Buffers& buffers, const QStringList&) {
    return ToneMeasurement::of(channelSamples(buffers, 0), sampleRate).seconds >= seconds;
  });
}

double heardFrequency(const CaptureRecorder& recorder) {
  return ToneMeasurement::of(channelSamples(recorder.buffers(), 0), sampleRate).frequency;
}

bool stoppedOnce(CaptureRecorder& recorder) {
  const bool stopped =
      recorder.waitUntil(2s, [](const Buffers&, const QStringList& reasons) { return !reasons.isEmpty(); });
  std::this_thread::sleep_for(settleTime);
  return stopped && recorder.stopReasons().size() == 1;
}

// Half a second of a tone played to the default output, recorded once and
// inspected by several tests.
struct ToneRecording {
  QString error;
  Buffers buffers;
};

ToneRecording recordTone() {
  RecordedStream recorded;
  ToneRecording recording;
  if (!recorded.stream->start(recording.error)) return recording;
  TonePlayer tone(toneFrequency, toneAmplitude, 3.0);
  if (!tone.play()) recording.error = QStringLiteral("pacat did not start");
  else if (!heardTone(recorded.recorder, 0.5)) recording.error = QStringLiteral("the tone was not heard");
  recorded.stream->stop();
  if (!recorded.recorder.stopReasons().isEmpty()) recording.error = recorded.recorder.stopReasons().join(u'\n');
  recording.buffers = recorded.recorder.buffers();
  return recording;
}

const ToneRecording& sharedToneRecording() {
  static const ToneRecording recording = recordTone();
  return recording;
}

TEST(PulseSystemAudioCapture, recordsWhatTheDefaultOutputPlays) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  const ToneRecording& recording = sharedToneRecording();
  ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString();

  for (const auto& received : recording.buffers) {
    const AudioSampleBuffer& buffer = received.buffer;
    ASSERT_EQ(buffer.format, (AudioStreamFormat{48'000, 2, true, false}));
    ASSERT_EQ(buffer.planes.size(), 1u);
    ASSERT_EQ(buffer.planes[0].size(), static_cast<size_t>(buffer.frameCount) * 2 * sizeof(float));
  }
  const double toneRms = toneAmplitude / std::sqrt(2.0);
  for (int channel : {0, 1}) {
    const ToneMeasurement measured = ToneMeasurement::of(channelSamples(recording.buffers, channel), sampleRate);
    EXPECT_NEAR(measured.rms, toneRms, 0.1 * toneRms) << "channel " << channel;
    EXPECT_NEAR(measured.frequency, toneFrequency, frequencyTolerance) << "channel " << channel;
  }
}

// The output's volume and mute apply to its monitor too, on an output with
// software volume such as this one: what is recorded must not follow them.
TEST(PulseSystemAudioCapture, recordsTheApplicationsAtTheirOwnLevelWhateverTheOutputIsSetTo) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  RecordedStream recorded(daemon.server());
  QString error;
  ASSERT_TRUE(recorded.stream->start(error)) << error.toStdString();
  TonePlayer tone(toneFrequency, toneAmplitude, 10.0);
  ASSERT_TRUE(tone.play(daemon.server()));
  ASSERT_TRUE(heardTone(recorded.recorder, 0.5));

  const QString output = PrivatePulseDaemon::sinkName;
  const QStringList settings[] = {{QStringLiteral("set-sink-volume"), output, QStringLiteral("20%")},
                                  {QStringLiteral("set-sink-mute"), output, QStringLiteral("1")}};
  for (const QStringList& setting : settings) {
    SCOPED_TRACE(setting.join(u' ').toStdString());
    ASSERT_TRUE(daemon.pactl(setting));
    std::this_thread::sleep_for(600ms);
    const std::vector<float> left = channelSamples(recorded.recorder.buffers(), 0);
    const double end = static_cast<double>(left.size()) / sampleRate;
    EXPECT_NEAR(typicalAmplitude(left, toneFrequency, sampleRate, end - 0.5, end), toneAmplitude,
                0.1 * toneAmplitude);
  }
  recorded.stream->stop();
}

TEST(PulseSystemAudioCapture, stampsBuffersBySampleCountCloseToTheMonotonicClock) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  const ToneRecording& recording = sharedToneRecording();
  ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString();

  const Buffers& buffers = recording.buffers;
  ASSERT_GE(buffers.size(), 50u);
  int reanchored = 0;
  for (size_t i = 0; i < buffers.size(); ++i) {
    const MediaTime pts = buffers[i].buffer.presentationTime;
    ASSERT_TRUE(pts.isValid());
    EXPECT_LT(std::abs((buffers[i].arrival - pts).seconds()), 0.2) << "buffer " << i;
    if (i == 0) continue;
    const AudioSampleBuffer& previous = buffers[i - 1].buffer;
    const MediaTime contiguous = previous.presentationTime + MediaTime(previous.frameCount, sampleRate);
    // Times never go back; a gap is a re-anchoring after lost samples.
    ASSERT_GE(pts, contiguous) << "buffer " << i;
    if (pts != contiguous) ++reanchored;
  }
  // A steady null sink loses nothing; one re-anchoring allows for a hiccup
  // of a loaded machine.
  EXPECT_LE(reanchored, 1);
}

TEST(PulseSystemAudioCapture, failsPromptlyWithoutAServer) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  RecordedStream recorded(QStringLiteral("unix:/nonexistent/brivora-pulse/native"));
  QString error;
  const auto before = std::chrono::steady_clock::now();

  EXPECT_FALSE(recorded.stream->start(error));

  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
  EXPECT_TRUE(error.startsWith(QStringLiteral("PulseAudio server not reachable: "))) << error.toStdString();
  recorded.stream->stop();
  EXPECT_TRUE(recorded.recorder.stopReasons().isEmpty());
}

TEST(PulseSystemAudioCapture, reportsOnceWhenTheServerDies) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  RecordedStream recorded(daemon.server());
  QString error;
  ASSERT_TRUE(recorded.stream->start(error)) << error.toStdString();

  daemon.kill();

  ASSERT_TRUE(stoppedOnce(recorded.recorder));
  EXPECT_TRUE(recorded.recorder.stopReasons()[0].startsWith(
      QStringLiteral("Lost the connection to the PulseAudio server: ")))
      << recorded.recorder.stopReasons()[0].toStdString();
}

TEST(PulseSystemAudioCapture, reportsOnceWhenTheRecordedOutputGoesAway) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  RecordedStream recorded(daemon.server());
  QString error;
  ASSERT_TRUE(recorded.stream->start(error)) << error.toStdString();

  ASSERT_TRUE(daemon.pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));

  ASSERT_TRUE(stoppedOnce(recorded.recorder));
  EXPECT_TRUE(recorded.recorder.stopReasons()[0].startsWith(QStringLiteral("The recorded output went away")))
      << recorded.recorder.stopReasons()[0].toStdString();
}

// A microphone that hums at 1 kHz. Being the only real source, it becomes the
// default source at once.
bool plugMicrophone(const PrivatePulseDaemon& daemon) {
  return daemon.pactl({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                       QStringLiteral("source_name=microphone"), QStringLiteral("frequency=1000")});
}

// Plugs a headset into the daemon: an output and a microphone. Returns the
// output's module.
QString plugHeadset(const PrivatePulseDaemon& daemon) {
  QString module;
  const bool plugged = daemon.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                     QStringLiteral("sink_name=%1").arg(headset)},
                                    &module) &&
                       plugMicrophone(daemon);
  return plugged ? module : QString();
}

TEST(PulseSystemAudioCapture, staysOnTheOutputWhenAMicrophoneIsPlugged) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  // Without a microphone the output's monitor is the default source, and the
  // server moves what records the default source on to a new one.
  RecordedStream recorded(daemon.server());
  QString error;
  ASSERT_TRUE(recorded.stream->start(error)) << error.toStdString();

  ASSERT_TRUE(plugMicrophone(daemon));
  TonePlayer tone(toneFrequency, toneAmplitude, 4.0);
  ASSERT_TRUE(tone.play(daemon.server()));

  ASSERT_TRUE(heardTone(recorded.recorder, 0.3));
  EXPECT_NEAR(heardFrequency(recorded.recorder), toneFrequency, frequencyTolerance);
  EXPECT_TRUE(recorded.recorder.stopReasons().isEmpty());
}

TEST(PulseSystemAudioCapture, followsTheDefaultOutputWhenTheUserPicksAnother) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  RecordedStream recorded(daemon.server());
  QString error;
  ASSERT_TRUE(recorded.stream->start(error)) << error.toStdString();

  ASSERT_FALSE(plugHeadset(daemon).isEmpty());
  ASSERT_TRUE(daemon.pactl({QStringLiteral("set-default-sink"), headset}));
  // Only the new output plays it.
  TonePlayer tone(toneFrequency, toneAmplitude, 4.0);
  ASSERT_TRUE(tone.play(daemon.server(), headset));

  ASSERT_TRUE(heardTone(recorded.recorder, 0.3));
  // None of the headset microphone's hum.
  EXPECT_NEAR(heardFrequency(recorded.recorder), toneFrequency, frequencyTolerance);
  EXPECT_TRUE(recorded.recorder.stopReasons().isEmpty());
}

TEST(PulseSystemAudioCapture, carriesOnWithTheDefaultOutputWhenTheRecordedOneIsUnplugged) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  const QString headsetModule = plugHeadset(daemon);
  ASSERT_FALSE(headsetModule.isEmpty());
  ASSERT_TRUE(daemon.pactl({QStringLiteral("set-default-sink"), headset}));
  RecordedStream recorded(daemon.server());
  QString error;
  ASSERT_TRUE(recorded.stream->start(error)) << error.toStdString();

  ASSERT_TRUE(daemon.pactl({QStringLiteral("unload-module"), headsetModule}));
  TonePlayer tone(toneFrequency, toneAmplitude, 4.0);
  ASSERT_TRUE(tone.play(daemon.server(), PrivatePulseDaemon::sinkName));

  ASSERT_TRUE(heardTone(recorded.recorder, 0.3));
  EXPECT_NEAR(heardFrequency(recorded.recorder), toneFrequency, frequencyTolerance);
  EXPECT_TRUE(recorded.recorder.stopReasons().isEmpty());
}

TEST(PulseSystemAudioCapture, deliversNothingOnceStoppedOrDestroyed) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  std::atomic<bool> ended{false};
  std::atomic<int> delivered{0};
  std::atomic<int> afterEnd{0};
  // Slower than the 10 ms the buffers come in, so that the streams end while
  // a handler runs and more sound waits behind it.
  const auto slowHandler = [&](const AudioSampleBuffer&) {
    if (ended) ++afterEnd;
    ++delivered;
    std::this_thread::sleep_for(15ms);
  };
  const auto ignoreStop = [](const QString&) {};
  PulseSystemAudioCapture capture;
  auto stopped = capture.createStream(slowHandler, ignoreStop);
  auto destroyed = capture.createStream(slowHandler, ignoreStop);
  QString error;
  for (auto* stream : {stopped.get(), destroyed.get()}) ASSERT_TRUE(stream->start(error)) << error.toStdString();
  const auto deadline = std::chrono::steady_clock::now() + firstSoundLimit;
  while (delivered < 10 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  ASSERT_GE(delivered, 10);

  const auto ending = std::chrono::steady_clock::now();
  stopped->stop();
  destroyed.reset();
  ended = true;

  // Each waits only for a handler already running, not for the sound behind it.
  EXPECT_LT(std::chrono::steady_clock::now() - ending, 500ms);
  std::this_thread::sleep_for(settleTime);
  EXPECT_EQ(afterEnd, 0);
}

}  // namespace
