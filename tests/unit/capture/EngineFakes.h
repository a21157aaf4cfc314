#pragma once

// Fakes of the platform services and the engine's collaborators, recording
// what the engine asked of them and letting a test deliver samples.
#include "audio/AudioIsolation.h"
#include "audio/ClockBridge.h"
#include "audio/FloatRingBuffer.h"
#include "audio/MicrophoneSource.h"
#include "capture/engine/FrameProcessing.h"
#include "capture/engine/RecordingEngine.h"
#include "core/MainQueue.h"
#include "core/SerialQueue.h"
#include "fakes/FakeScreenCapture.h"
#include "live/LiveBroadcast.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/sound/SystemAudioCapture.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct AudioStreamState {
  // The sound client's thread, which a test delivers on.
  SerialQueue* queue = nullptr;
  SystemAudioCapture::BufferHandler onBuffer;
  SystemAudioCapture::StopHandler onStop;
  bool started = false;
  bool stopped = false;
  std::optional<QString> refusal;  // the stream does not start, for this reason
  bool serverAnswers = true;
  // The source recorded alongside, and its handler, which a test may feed.
  std::optional<QString> alongside;
  SoundServerControl::BlockHandler onAlongsideBlock;
};

struct FakeAudioStream : SystemAudioStream {
  std::shared_ptr<AudioStreamState> state;

  bool start(QString& error) override {
    if (state->refusal) {
      error = *state->refusal;
      return false;
    }
    state->started = true;
    return true;
  }
  bool reachedServer() const override { return state->serverAnswers; }
  void stop() override {
    state->stopped = true;
    stopRecordingAlongside();
  }
  bool recordAlongside(const QString& sourceName, const QString&, SoundServerControl::BlockHandler onBlock,
                       QString&) override {
    state->alongside = sourceName;
    state->onAlongsideBlock = std::move(onBlock);
    return true;
  }
  void stopRecordingAlongside() override {
    state->alongside.reset();
    state->onAlongsideBlock = {};
  }
  bool alongsideHasFlowed() const override { return state->alongside.has_value(); }
};

struct FakeSystemAudio : SystemAudioCapture {
  std::vector<std::shared_ptr<AudioStreamState>> streams;
  std::optional<QString> refusal;  // new streams do not start
  bool serverAnswers = true;
  SerialQueue client{"fake.sound"};

  std::unique_ptr<SystemAudioStream> createStream(BufferHandler onBuffer, StopHandler onStop) override {
    auto stream = std::make_unique<FakeAudioStream>();
    stream->state = std::make_shared<AudioStreamState>();
    stream->state->queue = &client;
    stream->state->onBuffer = std::move(onBuffer);
    stream->state->onStop = std::move(onStop);
    stream->state->refusal = refusal;
    stream->state->serverAnswers = serverAnswers;
    streams.push_back(stream->state);
    return stream;
  }
  int running() const {
    int count = 0;
    for (const auto& stream : streams) count += stream->started && !stream->stopped;
    return count;
  }
};

// Never isolates; keeps the tap host the engine gives it.
struct FakeIsolator : AudioIsolation {
  std::atomic<IsolationTapHost*> host = nullptr;
  ClockBridge bridge;

  void updateConfiguration(std::optional<int32_t>, const std::optional<QString>&, float, bool) override {}
  void stop() override {}
  bool isActive() const override { return false; }
  ClockBridge& recordingBridge() override { return bridge; }
  void setRecordingTapHost(IsolationTapHost* tapHost) override { host = tapHost; }
};

// What a writer was asked to do, and what a test makes it do next; outlives
// the writer so tests can read it.
struct WriterLog {
  // False: the video input reports not ready, as a writer whose encoder fell behind.
  std::atomic<bool> videoReady{true};
  // Ready, yet pictures are refused, as by a writer whose pictures are all
  // in use.
  std::atomic<bool> refusePictures{false};
  // The next append fails the writer, as a full disk would.
  std::atomic<bool> failNextAppend{false};
  // Finishing fails the writer instead of completing it.
  bool failWhileFinishing = false;

  QString path;
  std::optional<VideoTrackSettings> video;
  bool audioInput = false;
  double fragmentInterval = 0;
  std::optional<MediaTime> sessionStart;
  std::vector<MediaTime> videoTimes;
  std::vector<PixelBufferRef> pictures;  // beside videoTimes
  std::vector<MediaTime> unchangedVideoTimes;
  std::vector<MediaTime> audioTimes;
  std::vector<int> audioFrameCounts;  // beside audioTimes
  // Every sample written, back to back, as the real writer's running count
  // lays them in the track.
  std::vector<int16_t> sound;
  bool finished = false;
  bool cancelled = false;
};

struct FakeWriter : MediaFileWriter {
  std::shared_ptr<WriterLog> log;
  Status state = Status::unknown;
  bool refuseVideo = false;

  void setMovieFragmentInterval(double seconds) override { log->fragmentInterval = seconds; }
  bool addVideoInput(const VideoTrackSettings& settings) override {
    if (refuseVideo) return false;
    log->video = settings;
    return true;
  }
  bool addAudioInput(const AudioTrackSettings&) override { return log->audioInput = true; }
  bool startWriting() override {
    state = Status::writing;
    return true;
  }
  void startSession(MediaTime t) override { log->sessionStart = t; }
  bool isVideoReadyForMoreData() const override { return state == Status::writing && log->videoReady; }
  bool appendVideo(const PixelBufferRef& picture, MediaTime pts) override {
    if (failsNow() || log->refusePictures) return false;
    log->videoTimes.push_back(pts);
    log->pictures.push_back(picture);
    return true;
  }
  // Asked about every unchanged tick; like the real writer most of the time,
  // it writes nothing for one.
  bool appendUnchangedVideo(MediaTime pts) override {
    log->unchangedVideoTimes.push_back(pts);
    return false;
  }
  // The last picture again, where the recording ends.
  bool appendLastPictureUntil(MediaTime pts) override {
    if (failsNow() || log->pictures.empty()) return false;
    log->videoTimes.push_back(pts);
    log->pictures.push_back(log->pictures.back());
    return true;
  }
  bool isAudioReadyForMoreData() const override { return state == Status::writing; }
  bool appendAudio(const AudioSampleBuffer& buffer) override {
    if (failsNow()) return false;
    log->audioTimes.push_back(buffer.presentationTime);
    log->audioFrameCounts.push_back(buffer.frameCount);
    const auto* samples = reinterpret_cast<const int16_t*>(buffer.planes.front().data());
    log->sound.insert(log->sound.end(), samples, samples + buffer.planes.front().size() / sizeof(int16_t));
    return true;
  }
  void markVideoFinished() override {}
  void markAudioFinished() override {}
  void finishWriting(std::function<void()> completion) override {
    if (state == Status::writing) state = log->failWhileFinishing ? Status::failed : Status::completed;
    log->finished = state == Status::completed;
    completion();
  }
  // As the real writer: a writer that has ended keeps its outcome.
  void cancelWriting() override {
    if (state != Status::unknown && state != Status::writing) return;
    state = Status::cancelled;
    log->cancelled = true;
  }
  Status status() const override { return state; }
  std::optional<QString> errorDescription() const override {
    if (state != Status::failed) return std::nullopt;
    return QStringLiteral("No space left on device");
  }

 private:
  bool failsNow() {
    if (state == Status::writing && log->failNextAppend) state = Status::failed;
    return state != Status::writing;
  }
};

struct FakeWriterFactory : MediaFileWriterFactory {
  std::vector<std::shared_ptr<WriterLog>> logs;
  std::optional<QString> refusal;
  bool refuseVideo = false;

  // The tracks asked to be made ahead, in turn, none where none was to be
  // held; asked on the engine's queue.
  void prepareVideoTrack(const std::optional<VideoTrackSettings>& settings) override {
    std::lock_guard lock(preparedLock);
    prepared.push_back(settings);
  }
  std::vector<std::optional<VideoTrackSettings>> preparedTracks() {
    std::lock_guard lock(preparedLock);
    return prepared;
  }

  std::unique_ptr<MediaFileWriter> create(const QString& path, QString& error) override {
    if (refusal) {
      error = *refusal;
      return nullptr;
    }
    auto writer = std::make_unique<FakeWriter>();
    writer->log = std::make_shared<WriterLog>();
    writer->log->path = path;
    writer->refuseVideo = refuseVideo;
    logs.push_back(writer->log);
    return writer;
  }

 private:
  std::mutex preparedLock;
  std::vector<std::optional<VideoTrackSettings>> prepared;
};

struct FakeLive : LiveBroadcast {
  std::atomic<bool> running{false};
  std::optional<AppError> refusal;
  // Told at every start, from the thread that starts, as a missing sound
  // encoder is.
  std::optional<QString> noticeAtStart;
  NoticeHandler notice;
  // Reported at every start the same way, as a link that fails at once.
  std::optional<LiveSignalQuality> qualityAtStart;
  StatusHandler status;
  int startedWidth = 0;
  int startedHeight = 0;
  int startedFPS = 0;
  std::mutex mutex;
  std::vector<MediaTime> videoTimes;
  std::vector<MediaTime> audioTimes;

  std::optional<AppError> startBroadcast(const LiveStreamConfig&, int width, int height, int fps) override {
    if (refusal) return refusal;
    startedWidth = width;
    startedHeight = height;
    startedFPS = fps;
    running = true;
    if (noticeAtStart && notice) MainQueue::post([handler = notice, message = *noticeAtStart] { handler(message); });
    if (qualityAtStart && status) MainQueue::post([handler = status, quality = *qualityAtStart] { handler(quality, 0); });
    return std::nullopt;
  }
  void stopBroadcast() override { running = false; }
  bool isRunning() const override { return running; }
  void setStatusHandler(StatusHandler handler) override { status = std::move(handler); }
  void setNoticeHandler(NoticeHandler handler) override { notice = std::move(handler); }
  void submitVideoPixelBuffer(const PixelBufferRef&, MediaTime pts) override {
    std::lock_guard lock(mutex);
    videoTimes.push_back(pts);
  }
  void submitInterleavedPCM16(std::span<const uint8_t>, MediaTime pts) override {
    std::lock_guard lock(mutex);
    audioTimes.push_back(pts);
  }
};

struct FakeMicrophone : MicrophoneSource {
  FloatRingBuffer ring;
  std::vector<std::optional<QString>> starts;
  int stops = 0;
  bool running = false;
  float gain = 0;

  void start(const std::optional<QString>& deviceID) override {
    starts.push_back(deviceID);
    running = true;
  }
  void stop() override {
    ++stops;
    running = false;
  }
  bool isRunning() const override { return running; }
  FloatRingBuffer& ringBuffer() override { return ring; }
  void setMeterGain(float value) override { gain = value; }
  void setMeterHandler(MeterHandler) override {}
};

// Composes by handing out a fresh buffer, or fails on request.
struct FakeCompositor : FrameCompositing {
  bool fails = false;
  int calls = 0;
  PixelBufferRef processFrameIfNeeded(const PixelBufferRef& source, const CompositionOptions&) override {
    ++calls;
    if (fails) return nullptr;
    return std::make_shared<PixelBuffer>(source->width(), source->height());
  }
};

// The engine's platform over these fakes. A test hands sound over a block at
// a time and looks at what came of it at once: the writer queue is woken for
// every block.
inline RecordingEngine::Platform fakePlatform(FakeScreenCapture& screens, FakeSystemAudio& sound,
                                              FakeWriterFactory& writers,
                                              std::function<MediaTime()> now = &MediaTime::hostTimeNow) {
  return {screens, sound, writers, std::move(now), std::chrono::milliseconds(0)};
}
