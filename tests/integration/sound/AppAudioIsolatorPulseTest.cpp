#include "CaptureRecorder.h"
#include "IsolatedEnvironment.h"
#include "PrivatePulseDaemon.h"
#include "ToneLevel.h"
#include "TonePlayer.h"

#include "audio/AppAudioIsolator.h"
#include "audio/PCMAudioMixer.h"
#include "core/SerialQueue.h"
#include "platform/sound/PulseSoundServerControl.h"
#include "platform/sound/PulseSystemAudioCapture.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int sampleRate = 48'000;
constexpr double isolatedFrequency = 440;
constexpr double otherFrequency = 1000;
// Two tones added stay below the mixer's soft clipping (0.85).
constexpr double toneAmplitude = 0.3;
constexpr float listenVolume = 0.15f;
constexpr double toneSeconds = 20;
// A new monitor stream can stay silent for 2 s.
constexpr auto soundLimit = 4s;
// Building waits for two new private sinks to deliver, up to 3 s.
constexpr auto isolationLimit = 6s;
const QString realOutput = PrivatePulseDaemon::sinkName;

// The last half second of a run of samples.
std::vector<float> lastHalfSecond(const std::vector<float>& samples) {
  const size_t length = std::min<size_t>(samples.size(), sampleRate / 2);
  return {samples.end() - static_cast<std::ptrdiff_t>(length), samples.end()};
}

// The left channel of 16-bit interleaved stereo buffers, as floats.
std::vector<float> leftChannel(const std::vector<CaptureRecorder::Received>& buffers, size_t firstBuffer = 0) {
  std::vector<float> samples;
  for (size_t b = firstBuffer; b < buffers.size(); ++b) {
    const AudioSampleBuffer& buffer = buffers[b].buffer;
    for (int frame = 0; frame < buffer.frameCount; ++frame) {
      int16_t sample = 0;
      std::memcpy(&sample, buffer.planes[0].data() + frame * 4, sizeof sample);
      samples.push_back(static_cast<float>(sample) / 32767.0f);
    }
  }
  return samples;
}

struct PlaybackStream {
  int32_t pid = 0;
  QString sink;
};

// What pactl says about the daemon's application streams and modules.
class ServerView {
 public:
  explicit ServerView(const PrivatePulseDaemon& daemon) : daemon_(daemon) {}

  std::vector<PlaybackStream> streams() const {
    QString sinks, inputs;
    daemon_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks);
    daemon_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &inputs);
    std::map<QString, QString> sinkNames;
    for (const QString& line : sinks.split(u'\n', Qt::SkipEmptyParts))
      sinkNames[line.section(u'\t', 0, 0)] = line.section(u'\t', 1, 1);
    std::vector<PlaybackStream> streams;
    static const QRegularExpression sinkLine(QStringLiteral("^\\s*Sink: (\\d+)"));
    static const QRegularExpression pidLine(QStringLiteral("^\\s*application\\.process\\.id = \"(\\d+)\""));
    QString sink;
    for (const QString& line : inputs.split(u'\n')) {
      if (const auto match = sinkLine.match(line); match.hasMatch()) sink = sinkNames[match.captured(1)];
      if (const auto match = pidLine.match(line); match.hasMatch())
        streams.push_back({match.captured(1).toInt(), sink});
    }
    return streams;
  }

  QString sinkOf(int32_t pid) const {
    for (const PlaybackStream& stream : streams())
      if (stream.pid == pid) return stream.sink;
    return {};
  }

  QStringList ourModules() const {
    QString modules;
    daemon_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}, &modules);
    return modules.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("brivora_"));
  }

  QString defaultSink() const {
    QString sink;
    daemon_.pactl({QStringLiteral("get-default-sink")}, &sink);
    return sink;
  }

 private:
  const PrivatePulseDaemon& daemon_;
};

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
  for (const PlaybackStream& stream : server.streams()) before.insert(stream.pid);
  if (!tone.play(daemon.server())) return 0;
  int32_t pid = 0;
  eventually(
      [&] {
        for (const PlaybackStream& stream : server.streams())
          if (!before.contains(stream.pid)) pid = stream.pid;
        return pid != 0;
      },
      2s);
  return pid;
}

// Records what one output plays, staying on it whatever becomes the default
// (parec would follow the default along with its monitor).
class OutputMonitor {
 public:
  OutputMonitor(const PrivatePulseDaemon& daemon, const QString& sink) {
    QString error;
    server_ = PulseSoundServerControl::connector(daemon.server())(error);
    if (server_) {
      stream_ = server_->recordSource(
          sink + QStringLiteral(".monitor"), QStringLiteral("test output monitor"),
          [this](std::span<const float> block) {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i + 1 < block.size(); i += 2) left_.push_back(block[i]);
          },
          error);
    }
  }
  ~OutputMonitor() {
    stream_.reset();
    server_.reset();
  }

  bool isRecording() const { return stream_ != nullptr; }
  size_t frames() const {
    std::lock_guard lock(mutex_);
    return left_.size();
  }
  std::vector<float> leftChannel(size_t fromFrame) const {
    std::lock_guard lock(mutex_);
    return {left_.begin() + static_cast<std::ptrdiff_t>(fromFrame), left_.end()};
  }

 private:
  mutable std::mutex mutex_;
  std::vector<float> left_;
  std::unique_ptr<SoundServerControl> server_;
  std::unique_ptr<ServerAudioStream> stream_;
};

// The recording path of the engine: system audio (the default output's
// monitor) with the isolator's rings mixed in while it is active.
struct RecordingPath {
  RecordingPath(const PrivatePulseDaemon& daemon, AudioIsolation& isolator)
      : capture(daemon.server()),
        stream(capture.createStream(
            queue,
            [&isolator, mixed = recorder.bufferHandler()](const AudioSampleBuffer& buffer) {
              PCMAudioMixer::Inputs inputs;
              inputs.makeOutputBuffer = true;
              if (isolator.isActive()) {
                inputs.isolatedLeftRing = &isolator.recLeftRing();
                inputs.isolatedRightRing = &isolator.recRightRing();
              }
              const auto result = PCMAudioMixer::processAndMix(buffer, buffer.presentationTime, inputs);
              if (result.outputBuffer) mixed(*result.outputBuffer);
            },
            recorder.stopHandler())) {}

  size_t bufferCount() const { return recorder.buffers().size(); }

  CaptureRecorder recorder;
  SerialQueue queue{"test.recording"};
  PulseSystemAudioCapture capture;
  std::unique_ptr<SystemAudioStream> stream;
};

struct Levels {
  double isolated = 0;
  double other = 0;
};

Levels levelsOf(const std::vector<float>& samples) {
  return {amplitudeAt(samples, isolatedFrequency, sampleRate), amplitudeAt(samples, otherFrequency, sampleRate)};
}

// Each test has a sound server of its own: isolating changes the default
// output, which other tests must not see.
TEST(AppAudioIsolatorPulse, recordsTheApplicationOnceAtFullLevelWhileItIsHeardQuieter) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  const ServerView server(daemon);
  OutputMonitor speakers(daemon, realOutput);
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
  ASSERT_TRUE(recording.recorder.waitUntil(soundLimit, [](const auto& buffers, const QStringList&) {
    const Levels levels = levelsOf(lastHalfSecond(leftChannel(buffers)));
    return levels.isolated > 0.8 * toneAmplitude && levels.other > 0.8 * toneAmplitude;
  }));

  isolator.updateConfiguration(isolatedPID, std::nullopt, listenVolume, true);
  ASSERT_TRUE(eventually([&] { return isolator.isActive(); }, isolationLimit));
  EXPECT_EQ(server.sinkOf(isolatedPID), QStringLiteral("brivora_isolated"));
  EXPECT_EQ(server.sinkOf(otherPID), QStringLiteral("brivora_others"));
  EXPECT_EQ(server.defaultSink(), QStringLiteral("brivora_others"));

  // Let the capture move over to the new default and the loopback settle.
  std::this_thread::sleep_for(400ms);
  const size_t firstBuffer = recording.bufferCount();
  const size_t firstFrame = speakers.frames();
  std::this_thread::sleep_for(1000ms);
  const Levels recorded = levelsOf(lastHalfSecond(leftChannel(recording.recorder.buffers(), firstBuffer)));
  const Levels heard = levelsOf(lastHalfSecond(speakers.leftChannel(firstFrame)));

  EXPECT_NEAR(recorded.isolated, toneAmplitude, 0.1 * toneAmplitude);
  EXPECT_NEAR(recorded.other, toneAmplitude, 0.1 * toneAmplitude);
  // The listening copy is scaled on our side, played at 100 % stream volume.
  EXPECT_NEAR(heard.isolated, listenVolume * toneAmplitude, 0.15 * listenVolume * toneAmplitude);
  EXPECT_NEAR(heard.other, toneAmplitude, 0.1 * toneAmplitude);

  isolator.stop();
  EXPECT_FALSE(isolator.isActive());
  EXPECT_EQ(server.sinkOf(isolatedPID), realOutput);
  EXPECT_EQ(server.sinkOf(otherPID), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);
  EXPECT_TRUE(server.ourModules().isEmpty()) << server.ourModules().join(u'\n').toStdString();
  recording.stream->stop();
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
  helper.start(QStringLiteral(ISOLATION_HELPER), {daemon.server(), QString::number(pid)});
  ASSERT_TRUE(helper.waitForReadyRead(std::chrono::milliseconds(isolationLimit).count()));
  ASSERT_EQ(helper.readLine().trimmed(), QByteArray("active"));
  helper.kill();
  helper.waitForFinished();

  EXPECT_EQ(server.ourModules().size(), 3) << server.ourModules().join(u'\n').toStdString();
  EXPECT_EQ(server.sinkOf(pid), QStringLiteral("brivora_isolated"));
  EXPECT_EQ(server.defaultSink(), QStringLiteral("brivora_others"));

  AppAudioIsolator nextRun(PulseSoundServerControl::connector(daemon.server()));
  EXPECT_TRUE(eventually([&] { return server.ourModules().isEmpty(); }, 3s))
      << server.ourModules().join(u'\n').toStdString();
  EXPECT_EQ(server.sinkOf(pid), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);
}

}  // namespace
