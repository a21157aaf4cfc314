#include "EngineFakes.h"
#include "EventLoopWait.h"

#include "capture/engine/RecordingEngine.h"
#include "core/Localization.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

MediaTime at(double seconds) { return MediaTime::fromSeconds(seconds, 1'000'000'000); }

class RecordingEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { makeEngine(); }
  void TearDown() override { engine.reset(); }

  void makeEngine() {
    RecordingEngine::Components components;
    auto mic = std::make_unique<FakeMicrophone>();
    microphone = mic.get();
    components.microphone = std::move(mic);
    auto liveFake = std::make_unique<FakeLive>();
    live = liveFake.get();
    components.liveCoordinator = std::move(liveFake);
    auto compositorFake = std::make_unique<FakeCompositor>();
    compositor = compositorFake.get();
    components.compositor = std::move(compositorFake);
    auto isolatorFake = std::make_unique<FakeIsolator>();
    isolator = isolatorFake.get();
    components.isolator = std::move(isolatorFake);
    engine = std::make_unique<RecordingEngine>(
        fakePlatform(screens, sound, writers, [this] { return at(clockSeconds.load()); }),
        std::move(components));
    engine->onBlackScreenWarningChanged = [this](bool on) { blackWarnings.push_back(on); };
    engine->onStreamUnexpectedStop = [this](const QString& reason) { unexpectedStops.push_back(reason); };
    engine->onSystemAudioMeter = [this](float level, const std::vector<double>&) { meterLevels.push_back(level); };
    engine->onSystemAudioLost = [this](const QString& reason) { soundLosses.push_back(reason); };
    engine->onFileWriteFailure = [this](const QString& file, const QString&) { fileFailures.push_back(file); };
  }

  static void spinUntil(const std::function<bool()>& done) { ASSERT_TRUE(::spinUntil(done)); }
  static void spinBriefly() { spinFor(std::chrono::milliseconds(30)); }

  std::optional<AppError> start(const RecordingSessionRequest& request) {
    bool done = false;
    std::optional<AppError> result;
    engine->startRecording(request, [&](std::optional<AppError> error) {
      result = error;
      done = true;
    });
    spinUntil([&] { return done; });
    return result;
  }
  std::optional<QString> stop() {
    bool done = false;
    std::optional<QString> result;
    engine->stopRecording([&](std::optional<QString> location) {
      result = location;
      done = true;
    });
    spinUntil([&] { return done; });
    return result;
  }

  VideoStreamState* video() { return screens.streams.back().get(); }
  AudioStreamState* audio() { return sound.streams.back().get(); }
  // Sound reaches the writer queue from the sound client's thread: drain both.
  void settle() {
    audio()->queue->sync([] {});
    if (!screens.streams.empty()) video()->queue->sync([] {});
  }

  void frameAt(double seconds, VideoFrame::Status status = VideoFrame::Status::complete, uint32_t droppedBefore = 0) {
    // As the capture does, an unchanged tick carries the latest picture.
    if (status != VideoFrame::Status::idle || !latestPicture) latestPicture = std::make_shared<PixelBuffer>(64, 64);
    VideoFrame frame{latestPicture, at(seconds), status, {.queueFull = droppedBefore}};
    auto* stream = video();
    stream->queue->async([stream, frame] { stream->onFrame(frame); });
    settle();
  }
  // Silence, but for one loud frame if asked.
  void audioAt(double seconds, int frames = 480, int loudFrame = -1) {
    AudioSampleBuffer buffer;
    buffer.format = {48'000, 2, true, false};
    buffer.frameCount = frames;
    auto& plane = buffer.planes.emplace_back(static_cast<size_t>(frames) * 8, 0);
    if (loudFrame >= 0) {
      const float loud[2] = {0.5f, 0.5f};
      std::memcpy(plane.data() + static_cast<size_t>(loudFrame) * 8, loud, sizeof loud);
    }
    buffer.presentationTime = at(seconds);
    auto* stream = audio();
    stream->queue->async([stream, buffer] { stream->onBuffer(buffer); });
    settle();
  }
  // The user asks at `seconds` on the capture clock. Tests keep the clock
  // within half a second of the last sound, so that no silence fills in.
  void pauseAt(double seconds) { askAt(seconds, true); }
  void resumeAt(double seconds) { askAt(seconds, false); }
  void askAt(double seconds, bool paused) {
    clockSeconds = seconds;
    engine->setPaused(paused);
    settle();
  }

  static RecordingSessionRequest fileRequest(VideoFileFormat format = VideoFileFormat::mp4) {
    RecordingSessionRequest request;
    request.mode = CaptureTargetMode::fullScreen;
    request.outputPath = u"/videos/a."_s + rawValue(format);
    request.videoFormat = format;
    return request;
  }

  FakeScreenCapture screens;
  FakeSystemAudio sound;
  FakeWriterFactory writers;
  FakeMicrophone* microphone = nullptr;
  FakeLive* live = nullptr;
  FakeCompositor* compositor = nullptr;
  FakeIsolator* isolator = nullptr;
  std::unique_ptr<RecordingEngine> engine;
  std::vector<bool> blackWarnings;
  std::vector<QString> unexpectedStops;
  std::vector<QString> soundLosses;
  std::vector<float> meterLevels;
  PixelBufferRef latestPicture;  // what the fake capture saw last
  // The capture clock: still while a test does not move it.
  std::atomic<double> clockSeconds{0.0};
  std::vector<QString> fileFailures;
};

}  // namespace

TEST_F(RecordingEngineTest, aRecordingWritesFramesAndAudioFromItsFirstFrame) {
  ASSERT_FALSE(start(fileRequest()));
  ASSERT_EQ(writers.logs.size(), 1u);
  const auto& log = *writers.logs.front();
  EXPECT_EQ(log.video->width, 1920);
  EXPECT_EQ(log.video->averageBitRate, 7'879'680);
  EXPECT_EQ(log.fragmentInterval, 1.0);
  EXPECT_EQ(video()->configuration.width, 1920);

  audioAt(9.9);  // before the first frame: mixed, never written
  frameAt(10.0);
  audioAt(10.01);
  frameAt(10.0);  // not later than the last frame
  frameAt(10.033, VideoFrame::Status::idle);  // carries that picture, which the file lacks
  frameAt(10.066);
  EXPECT_EQ(log.sessionStart, at(10.0));
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(10.0), at(10.033), at(10.066)}));
  EXPECT_EQ(log.audioTimes, (std::vector<MediaTime>{at(10.01)}));
  audioAt(12.0);  // the screen stands still to the end

  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
  // The last picture is written again where the sound ends, so it lasts.
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(10.0), at(10.033), at(10.066), at(12.0)}));
  EXPECT_TRUE(log.finished);
  EXPECT_TRUE(video()->stopped);
}

TEST_F(RecordingEngineTest, soundCapturedBeforeTheStopStillReachesTheFile) {
  ASSERT_FALSE(start(fileRequest()));
  frameAt(10.0);
  // Hold the writer queue (the picture's queue) so the last sound waits there
  // while the stop begins.
  std::promise<void> release;
  auto held = release.get_future().share();
  video()->queue->async([held] { held.wait(); });
  AudioSampleBuffer last;
  last.format = {48'000, 2, true, false};
  last.frameCount = 480;
  last.planes.emplace_back(size_t{480} * 8, 0);
  last.presentationTime = at(10.5);
  auto* stream = audio();
  stream->queue->async([stream, last] { stream->onBuffer(last); });
  stream->queue->sync([] {});

  bool stopped = false;
  std::optional<QString> location;
  engine->stopRecording([&](std::optional<QString> file) {
    location = file;
    stopped = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  release.set_value();
  spinUntil([&] { return stopped; });

  EXPECT_EQ(location, u"/videos/a.mp4"_s);
  EXPECT_EQ(writers.logs.front()->audioTimes, (std::vector<MediaTime>{at(10.5)}));
}

// As the program runs it: the system's sound waits until it spans 50 ms
// before the writer queue is woken for it, unless a picture takes it along
// first, ahead of itself; sound still waiting at the stop reaches the file.
TEST_F(RecordingEngineTest, soundWaitsForAPictureOrFiftyMillisecondsAndNoneIsLeftAtTheStop) {
  RecordingEngine::Platform platform = fakePlatform(screens, sound, writers, [this] { return at(clockSeconds.load()); });
  platform.soundHandOffWait = std::chrono::milliseconds(50);
  engine = std::make_unique<RecordingEngine>(platform, RecordingEngine::Components{});
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(10.0);
  audioAt(10.01);
  audioAt(10.02);
  EXPECT_TRUE(log.audioTimes.empty());
  frameAt(10.033, VideoFrame::Status::idle);
  EXPECT_EQ(log.audioTimes, (std::vector<MediaTime>{at(10.01), at(10.02)}));

  for (const double time : {10.03, 10.04, 10.05, 10.06}) audioAt(time);
  EXPECT_EQ(log.audioTimes.size(), 2u);
  audioAt(10.07);
  EXPECT_EQ(log.audioTimes.size(), 7u);
  EXPECT_EQ(log.audioTimes.back(), at(10.07));

  audioAt(10.08);
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
  EXPECT_EQ(log.audioTimes.back(), at(10.08));
}

// A still screen gives one complete frame and then only unchanged ticks:
// the last picture is written once more where the recording reached, also
// when the encoder is behind at the stop.
TEST_F(RecordingEngineTest, theLastPictureLastsToTheCapturesLastTickOrItsLastSoundWhicheverIsLater) {
  struct Case {
    const char* name;
    std::vector<double> unchangedTicks;
    std::vector<double> sound;
    std::vector<MediaTime> written;
    bool encoderBehind = false;
  };
  const Case cases[] = {
      {"no sound", {10.5, 13.0}, {}, {at(10.0), at(13.0)}},
      {"sound ending before the last tick", {10.5, 13.0}, {10.5, 12.0}, {at(10.0), at(13.0)}},
      {"sound going on after the last tick", {10.5, 13.0}, {10.5, 14.0}, {at(10.0), at(14.0)}},
      {"stopped at the only picture", {}, {}, {at(10.0)}},
      {"the encoder behind at the stop", {10.5, 13.0}, {}, {at(10.0), at(13.0)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(start(fileRequest()));
    auto& log = *writers.logs.back();
    frameAt(10.0);
    for (const double tick : c.unchangedTicks) frameAt(tick, VideoFrame::Status::idle);
    for (const double sound : c.sound) audioAt(sound);
    log.videoReady = !c.encoderBehind;
    EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
    EXPECT_EQ(log.videoTimes, c.written);
  }
}

TEST_F(RecordingEngineTest, stoppingWhilePausedHoldsTheLastPictureOnlyToThePause) {
  clockSeconds = 10.0;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(10.0);
  frameAt(10.2, VideoFrame::Status::idle);
  pauseAt(10.3);
  frameAt(10.25, VideoFrame::Status::idle);  // captured before the pause, come after it
  frameAt(10.35, VideoFrame::Status::idle);
  audioAt(10.4);
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(10.0), at(10.25)}));
}

TEST_F(RecordingEngineTest, liveOnlySessionWritesNothing) {
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  ASSERT_FALSE(start(request));
  frameAt(1.0);
  audioAt(1.0);
  EXPECT_TRUE(writers.logs.empty());
  EXPECT_EQ(stop(), std::nullopt);
}

TEST_F(RecordingEngineTest, audioOnlyFileNeedsNoPictureAndStartsWithItsFirstAudio) {
  ASSERT_FALSE(start(fileRequest(VideoFileFormat::m4a)));
  EXPECT_TRUE(screens.streams.empty());
  const auto& log = *writers.logs.front();
  EXPECT_FALSE(log.video);
  EXPECT_EQ(log.fragmentInterval, 1.0);  // a killed audio recording keeps its sound too
  audioAt(3.0);
  audioAt(3.01);
  spinUntil([&] { return log.audioTimes.size() == 2; });
  EXPECT_EQ(log.sessionStart, at(3.0));
  EXPECT_EQ(stop(), u"/videos/a.m4a"_s);
}

TEST_F(RecordingEngineTest, audioOnlyFileWithABroadcastCapturesTheScreenButStaysAudioOnly) {
  RecordingSessionRequest request = fileRequest(VideoFileFormat::m4a);
  request.liveStreamConfig = LiveStreamConfig{};
  ASSERT_FALSE(start(request));
  ASSERT_EQ(screens.streams.size(), 1u);
  EXPECT_EQ(video()->configuration.width, 1920);
  const auto& log = *writers.logs.front();
  EXPECT_FALSE(log.video);
  frameAt(5.0);
  audioAt(5.01);
  EXPECT_TRUE(log.videoTimes.empty());
  EXPECT_EQ(log.sessionStart, at(5.01));
  EXPECT_EQ(live->videoTimes.size(), 1u);
  EXPECT_EQ(live->startedWidth, 1920);
}

TEST_F(RecordingEngineTest, aRefusedBroadcastCancelsTheFileAndBringsTheMeterBack) {
  engine->startIdleSystemAudioMonitorIfPossible(std::nullopt, std::nullopt, false);
  spinUntil([&] { return sound.running() == 1; });
  live->refusal = AppError{u"BrivoraLive"_s, 1, u"no key"_s};
  RecordingSessionRequest request = fileRequest();
  request.liveStreamConfig = LiveStreamConfig{};
  const auto error = start(request);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, u"BrivoraLive"_s);
  EXPECT_TRUE(writers.logs.front()->cancelled);
  EXPECT_TRUE(screens.streams.empty());
  EXPECT_EQ(sound.running(), 1);  // the idle monitor again, not a session stream
}

TEST_F(RecordingEngineTest, failedCaptureStartLeavesNothingRunning) {
  screens.nextStreamStartSucceeds = false;
  const auto error = start(fileRequest());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, u"capture refused"_s);
  EXPECT_TRUE(writers.logs.front()->cancelled);
  EXPECT_FALSE(live->isRunning());
  EXPECT_EQ(sound.running(), 1);  // idle monitor restarted
}

TEST_F(RecordingEngineTest, writerErrorsCarryTheirCodes) {
  const AppLanguage before = L10n::current();
  L10n::setCurrent(AppLanguage::ko);
  writers.refusal = u"폴더가 없습니다 (/videos)"_s;
  auto error = start(fileRequest());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -21);
  EXPECT_EQ(error->message, u"파일 생성 시작 실패: 폴더가 없습니다 (/videos)"_s);

  writers.refusal.reset();
  writers.refuseVideo = true;
  error = start(fileRequest());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -20);
  EXPECT_EQ(error->message, u"비디오 인코더 트랙을 구성할 수 없습니다."_s);
  L10n::setCurrent(before);

  screens.content.displays.clear();
  error = start(fileRequest());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -30);
}

TEST_F(RecordingEngineTest, stoppingBeforeAnySampleCancelsAndStoppingTwiceIsHarmless) {
  ASSERT_FALSE(start(fileRequest()));
  EXPECT_EQ(stop(), std::nullopt);
  EXPECT_TRUE(writers.logs.front()->cancelled);
  EXPECT_FALSE(writers.logs.front()->finished);
  EXPECT_EQ(stop(), std::nullopt);
  EXPECT_EQ(sound.running(), 1);  // the monitor the first stop started keeps running
  spinBriefly();
  EXPECT_EQ(blackWarnings, (std::vector<bool>{false, false}));
}

// A pause runs from the moment the user asks to pause to the moment they ask
// to resume, on the capture clock, whenever each sample gets to the engine.
TEST_F(RecordingEngineTest, aPauseCutsTheSameStretchOutOfPictureAndSound) {
  clockSeconds = 100.0;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(100.0);
  audioAt(100.0, 4800);
  frameAt(100.1);
  pauseAt(100.15);
  audioAt(100.1, 4800);  // its first half is kept
  frameAt(100.14);       // captured before the pause: kept, though it comes after
  frameAt(100.18);
  resumeAt(100.35);      // 0.2 s paused
  audioAt(100.2, 9600);  // only its last 50 ms come after the pause
  frameAt(100.3);        // captured in the pause, though it comes after it
  frameAt(100.36);
  audioAt(100.4, 4800);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(100.0), at(100.1), at(100.14), at(100.16)}));
  EXPECT_EQ(log.audioTimes, (std::vector<MediaTime>{at(100.0), at(100.1), at(100.15), at(100.2)}));
  EXPECT_EQ(log.audioFrameCounts, (std::vector<int>{4800, 2400, 2400, 4800}));

  // A pause shorter than a sound buffer leaves two pieces of it that meet.
  // It is cut out even though no sample came while it lasted.
  pauseAt(100.51);
  resumeAt(100.53);
  audioAt(100.5, 4800);
  frameAt(100.56);
  EXPECT_EQ(std::vector<MediaTime>(log.audioTimes.end() - 2, log.audioTimes.end()),
            (std::vector<MediaTime>{at(100.30), at(100.31)}));
  EXPECT_EQ(std::vector<int>(log.audioFrameCounts.end() - 2, log.audioFrameCounts.end()),
            (std::vector<int>{480, 3360}));
  EXPECT_EQ(log.videoTimes.back(), at(100.34));

  // The paused sound still moves the meter.
  pauseAt(100.6);
  spinBriefly();
  meterLevels.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const size_t written = log.audioTimes.size();
  audioAt(100.6, 4800);
  spinUntil([&] { return !meterLevels.empty(); });
  EXPECT_EQ(log.audioTimes.size(), written);
}

// The sound of a buffer the file already took stays, so the pause begins
// after it; what a pause left out before the resume was asked for stays out,
// so it ends after that. Whatever comes later from either stream is judged
// by that same stretch.
TEST_F(RecordingEngineTest, aPauseNeitherCutsWhatTheFileTookNorKeepsWhatItLeftOut) {
  clockSeconds = 100.0;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(100.0);
  audioAt(100.0, 4800);
  pauseAt(100.03);
  frameAt(100.08);  // before the end of the sound taken
  frameAt(100.12);
  audioAt(100.1, 4800);
  resumeAt(100.16);
  frameAt(100.18);  // before the end of the sound left out
  audioAt(100.2, 4800);
  frameAt(100.22);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(100.0), at(100.08), at(100.12)}));
  EXPECT_EQ(log.audioTimes, (std::vector<MediaTime>{at(100.0), at(100.1)}));
  EXPECT_EQ(log.audioFrameCounts, (std::vector<int>{4800, 4800}));
}

// Pictures reach the engine later after their capture than sound does. A
// pause asked for just before some sound comes, and a resume asked for just
// before a picture comes that was captured well before it, once shifted the
// sound against the picture for the rest of the file.
TEST_F(RecordingEngineTest, picturesThatComeLaterThanTheSoundStayWithItAfterAPause) {
  constexpr double pictureDelay = 0.09;  // after the capture
  constexpr double soundDelay = 0.015;   // after a block's last sample
  constexpr double frameInterval = 1.0 / 30;
  constexpr int blockFrames = 480;
  constexpr double pausedAt = 10.502;  // sound comes at 10.505, a picture at 10.523
  constexpr double resumedAt = 11.52;  // a picture comes at 11.523, sound at 11.525
  constexpr double flashAt = 12.0;     // captured with a beep
  struct Arrival {
    double at;
    std::function<void()> deliver;
  };
  std::vector<Arrival> arrivals;
  PixelBufferRef flash;
  for (int k = 0; k <= 66; ++k) {
    const double captured = 10.0 + k / 30.0;
    arrivals.push_back({captured + pictureDelay, [this, captured, k, &flash] {
                          frameAt(captured);
                          if (k == 60) flash = latestPicture;
                        }});
  }
  for (int j = 0; j < 220; ++j) {
    const double captured = 10.0 + j * 0.01;
    const int loudFrame = j == 200 ? 0 : -1;
    arrivals.push_back({captured + 0.01 + soundDelay, [this, captured, loudFrame] {
                          audioAt(captured, blockFrames, loudFrame);
                        }});
  }
  arrivals.push_back({pausedAt, [this] { pauseAt(pausedAt); }});
  arrivals.push_back({resumedAt, [this] { resumeAt(resumedAt); }});
  std::stable_sort(arrivals.begin(), arrivals.end(),
                   [](const Arrival& a, const Arrival& b) { return a.at < b.at; });

  clockSeconds = 10.0;
  ASSERT_FALSE(start(fileRequest()));
  for (const Arrival& arrival : arrivals) {
    clockSeconds = arrival.at;
    arrival.deliver();
  }
  const auto& log = *writers.logs.front();
  const auto picture = std::find(log.pictures.begin(), log.pictures.end(), flash);
  ASSERT_NE(picture, log.pictures.end());
  const double flashInFile = log.videoTimes[picture - log.pictures.begin()].seconds();
  const auto loud = std::find_if(log.sound.begin(), log.sound.end(), [](int16_t sample) { return sample != 0; });
  ASSERT_NE(loud, log.sound.end());
  ASSERT_FALSE(log.audioTimes.empty());
  const double beepInFile = log.audioTimes.front().seconds() + (loud - log.sound.begin()) / 2 / 48'000.0;
  EXPECT_NEAR(flashInFile, flashAt - (resumedAt - pausedAt), frameInterval);
  EXPECT_NEAR(beepInFile, flashInFile, frameInterval) << "picture at " << flashInFile << " s, sound at " << beepInFile
                                                      << " s";
}

TEST_F(RecordingEngineTest, aBroadcastDuringAPauseKeepsItsTimelineAndTheFileStillHasNoGap) {
  clockSeconds = 100.0;
  RecordingSessionRequest request = fileRequest();
  request.liveStreamConfig = LiveStreamConfig{};
  ASSERT_FALSE(start(request));
  const auto& log = *writers.logs.front();
  frameAt(100.0);
  pauseAt(100.01);
  frameAt(100.02);  // broadcast only
  frameAt(100.2);
  resumeAt(100.3);
  frameAt(100.31);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(100.0), at(100.02)}));
  EXPECT_EQ(live->videoTimes, (std::vector<MediaTime>{at(100.0), at(100.02), at(100.2), at(100.31)}));
}

TEST_F(RecordingEngineTest, pausingALiveOnlySessionChangesNothing) {
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  request.liveStreamConfig = LiveStreamConfig{};
  ASSERT_FALSE(start(request));
  frameAt(1.0);
  pauseAt(1.5);
  frameAt(2.0);
  resumeAt(2.5);
  resumeAt(2.6);
  frameAt(3.0);
  EXPECT_EQ(live->videoTimes, (std::vector<MediaTime>{at(1.0), at(2.0), at(3.0)}));
}

TEST_F(RecordingEngineTest, theShieldNeverShowsTheRealScreen) {
  RecordingEngine::VisualOptions shield;
  shield.privacyShieldOn = true;
  engine->updateLiveVisualOptions(shield);
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(1.0);
  EXPECT_EQ(log.videoTimes.size(), 1u);
  compositor->fails = true;
  frameAt(1.1);
  EXPECT_EQ(log.videoTimes.size(), 1u);  // dropped, not written uncomposed
}

// The file holds the card while the shield is up; once it comes down over a
// screen that has not changed, the next tick must write the screen again.
TEST_F(RecordingEngineTest, theShieldTakenDownOverAStillScreenGivesTheScreenBackAtTheNextTick) {
  RecordingEngine::VisualOptions shield;
  shield.privacyShieldOn = true;
  engine->updateLiveVisualOptions(shield);
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(1.0);
  engine->updateLiveVisualOptions({});
  frameAt(1.5, VideoFrame::Status::idle);
  frameAt(2.0, VideoFrame::Status::idle);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(1.0), at(1.5)}));
  EXPECT_EQ(log.pictures.back(), latestPicture);
  EXPECT_EQ(log.unchangedVideoTimes, (std::vector<MediaTime>{at(2.0)}));
}

TEST_F(RecordingEngineTest, framesAreComposedOnlyWhenSomethingIsDrawn) {
  RecordingEngine::VisualOptions options;
  options.watermarkConfig.isEnabled = true;
  options.watermarkConfig.customText = u"  \n"_s;
  engine->updateLiveVisualOptions(options);
  ASSERT_FALSE(start(fileRequest()));
  frameAt(1.0);
  EXPECT_EQ(compositor->calls, 0);
  options.watermarkConfig.customText = u"© lecture"_s;
  engine->updateLiveVisualOptions(options);
  frameAt(1.1);
  EXPECT_EQ(compositor->calls, 1);
}

TEST_F(RecordingEngineTest, aStreamThatStopsByItselfIsReportedOnce) {
  ASSERT_FALSE(start(fileRequest()));
  auto* stream = video();
  stream->queue->async([stream] { stream->onStop(u"the recorded window was closed"_s); });
  stream->queue->async([stream] { stream->onStop(u"again"_s); });
  settle();
  spinBriefly();
  EXPECT_EQ(unexpectedStops, (std::vector<QString>{u"the recorded window was closed"_s}));
  stop();
  stream->queue->async([stream] { stream->onStop(u"late"_s); });
  settle();
  spinBriefly();
  EXPECT_EQ(unexpectedStops.size(), 1u);
}

TEST_F(RecordingEngineTest, aWriterThatFailsMidSessionIsReportedOnceAndItsFileIsNeverGivenAsFinished) {
  ASSERT_FALSE(start(fileRequest()));
  auto& log = *writers.logs.front();
  frameAt(10.0);
  audioAt(10.01);
  log.failNextAppend = true;  // the disk is full from here on
  frameAt(10.033);
  audioAt(10.05);
  frameAt(10.066);
  spinBriefly();
  ASSERT_EQ(fileFailures.size(), 1u);
  EXPECT_EQ(fileFailures[0], u"/videos/a.mp4"_s);

  EXPECT_EQ(stop(), std::nullopt);
  spinBriefly();
  EXPECT_EQ(fileFailures.size(), 1u);
  EXPECT_FALSE(log.finished);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(10.0)}));
  EXPECT_EQ(log.audioTimes, (std::vector<MediaTime>{at(10.01)}));

  // The next session starts clean and reports its own failure again.
  ASSERT_FALSE(start(fileRequest()));
  frameAt(20.0);
  writers.logs.back()->failNextAppend = true;
  frameAt(20.033);
  frameAt(20.066);
  spinBriefly();
  EXPECT_EQ(fileFailures.size(), 2u);
}

TEST_F(RecordingEngineTest, aFailureThatOnlyTheStopComesUponIsReportedBeforeItsAnswer) {
  struct Case {
    const char* name;
    VideoFileFormat format;
    bool failsOnLastSample;  // else while finishing
  };
  const Case cases[] = {
      {"the last picture fails", VideoFileFormat::mp4, true},
      {"finishing fails", VideoFileFormat::mov, false},
      {"an audio file fails", VideoFileFormat::m4a, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fileFailures.clear();
    ASSERT_FALSE(start(fileRequest(c.format)));
    auto& log = *writers.logs.back();
    const bool audioOnly = c.format == VideoFileFormat::m4a;
    audioOnly ? audioAt(1.0) : frameAt(1.0);
    if (c.failsOnLastSample) {
      log.failNextAppend = true;
      audioOnly ? audioAt(1.1) : frameAt(1.1);
    } else {
      log.failWhileFinishing = true;
    }
    bool stopped = false;
    bool failureCameFirst = false;
    engine->stopRecording([&](std::optional<QString> file) {
      EXPECT_EQ(file, std::nullopt);
      failureCameFirst = fileFailures.size() == 1;
      stopped = true;
    });
    spinUntil([&] { return stopped; });
    EXPECT_TRUE(failureCameFirst);
    ASSERT_EQ(fileFailures.size(), 1u);
    EXPECT_EQ(fileFailures[0], u"/videos/a."_s + rawValue(c.format));
  }
}

// Only changed pictures count: the capture's own skips that it reports with
// the next frame, and pictures the writer was not ready for or refused.
// Unchanged ticks, paused stretches and a session without a file lose
// nothing.
TEST_F(RecordingEngineTest, picturesThatNeverReachTheFileAreCountedPerSession) {
  clockSeconds = 1.1;
  ASSERT_FALSE(start(fileRequest()));
  auto& log = *writers.logs.front();
  frameAt(1.0, VideoFrame::Status::complete, 2);
  frameAt(1.1, VideoFrame::Status::idle, 1);
  log.videoReady = false;
  frameAt(1.2);
  frameAt(1.3, VideoFrame::Status::idle);  // nothing new to lose
  frameAt(1.4);
  log.videoReady = true;
  log.refusePictures = true;
  frameAt(1.41);
  frameAt(1.42, VideoFrame::Status::idle);
  log.refusePictures = false;
  pauseAt(1.45);
  frameAt(1.5, VideoFrame::Status::complete, 5);
  resumeAt(1.55);
  frameAt(1.6);
  EXPECT_EQ(log.videoTimes.size(), 2u);
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
  EXPECT_EQ(engine->droppedFramesOfLastSession(), 6);

  ASSERT_FALSE(start(fileRequest()));
  frameAt(2.0);
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
  EXPECT_EQ(engine->droppedFramesOfLastSession(), 0);

  RecordingSessionRequest liveOnly;
  liveOnly.mode = CaptureTargetMode::fullScreen;
  ASSERT_FALSE(start(liveOnly));
  frameAt(3.0, VideoFrame::Status::complete, 4);
  stop();
  EXPECT_EQ(engine->droppedFramesOfLastSession(), 0);
}

TEST_F(RecordingEngineTest, audioConfiguration) {
  engine->configureAudio(true, true, u"mic-a"_s);
  EXPECT_EQ(microphone->starts, (std::vector<std::optional<QString>>{u"mic-a"_s}));
  engine->configureAudio(false, true, u"mic-a"_s);  // only the system switch changed
  EXPECT_EQ(microphone->starts.size(), 1u);
  spinBriefly();
  EXPECT_EQ(meterLevels, (std::vector<float>{0.0f}));  // the idle meter at once
  engine->configureAudio(false, true, u"mic-b"_s);
  EXPECT_EQ(microphone->starts.back(), u"mic-b"_s);
  engine->configureAudio(false, false, u"mic-b"_s);
  EXPECT_EQ(microphone->stops, 1);
  engine->configureAudio(false, false, u"mic-c"_s);  // off: only stored
  EXPECT_EQ(microphone->starts.size(), 2u);

  engine->configureVolumesAndIsolation(2.7f, -0.3f, std::nullopt, std::nullopt, 1.4f);
  EXPECT_EQ(microphone->gain, 0.0f);
}

// While nothing records, the next recording's track is made ahead for what
// the user will record: the target's picture size, the frame rate and the
// codec; not before the idle monitor first runs, not while recording, and
// none for a recording without a picture.
TEST_F(RecordingEngineTest, theNextTrackIsMadeAheadForTheRecordingTheUserWillMake) {
  // "640x360 60 fps HEVC", "none" when none is to be held, empty before any ask.
  const auto lastAsked = [&]() -> std::string {
    const auto asked = writers.preparedTracks();
    if (asked.empty()) return {};
    if (!asked.back()) return "none";
    const VideoTrackSettings& made = *asked.back();
    return std::to_string(made.width) + "x" + std::to_string(made.height) + " " +
           std::to_string(made.expectedFrameRate) +
           (made.codec == VideoTrackSettings::Codec::hevc ? " fps HEVC" : " fps H.264");
  };
  const auto becomes = [&](const std::string& expected) {
    return ::spinUntil([&] { return lastAsked() == expected; }) ? expected : lastAsked();
  };
  RecordingSessionRequest area;
  area.mode = CaptureTargetMode::area;
  area.areaRect = QRectF(100, 100, 640, 360);
  area.fps = 60;
  area.useHEVC = true;
  engine->expectRecording(area);
  spinFor(std::chrono::milliseconds(700));
  EXPECT_EQ(lastAsked(), "") << "made before the idle monitor ran";

  bool monitoring = false;
  engine->startIdleSystemAudioMonitorIfPossible(std::nullopt, std::nullopt, false, [&] { monitoring = true; });
  spinUntil([&] { return monitoring; });
  EXPECT_EQ(lastAsked(), "640x360 60 fps HEVC");

  RecordingSessionRequest fullScreen = fileRequest();
  engine->expectRecording(fullScreen);
  EXPECT_EQ(becomes("1920x1080 30 fps H.264"), "1920x1080 30 fps H.264");

  ASSERT_FALSE(start(fullScreen));
  const size_t askedBefore = writers.preparedTracks().size();
  engine->expectRecording(area);
  spinFor(std::chrono::milliseconds(700));
  EXPECT_EQ(writers.preparedTracks().size(), askedBefore) << "made while recording";
  stop();
  EXPECT_EQ(becomes("640x360 60 fps HEVC"), "640x360 60 fps HEVC");

  RecordingSessionRequest soundOnly = area;
  soundOnly.videoFormat = VideoFileFormat::m4a;
  engine->expectRecording(soundOnly);
  EXPECT_EQ(becomes("none"), "none") << "a track held for a recording without a picture";
}

// A drag of the area's corner: a new expectation at every step of the hand.
// Nothing is made for the steps, only for the area where the drag ended.
TEST_F(RecordingEngineTest, whileTheTargetKeepsChangingNothingIsMadeButTheTrackForWhereItStopped) {
  bool monitoring = false;
  engine->startIdleSystemAudioMonitorIfPossible(std::nullopt, std::nullopt, false, [&] { monitoring = true; });
  spinUntil([&] { return monitoring; });
  const size_t askedBefore = writers.preparedTracks().size();
  RecordingSessionRequest area;
  area.mode = CaptureTargetMode::area;
  for (int step = 0; step < 20; ++step) {
    area.areaRect = QRectF(100, 100, 1000 - 20 * step, 600 - 10 * step);
    engine->expectRecording(area);
    spinFor(std::chrono::milliseconds(50));
  }
  spinUntil([&] { return writers.preparedTracks().size() > askedBefore; });
  spinFor(std::chrono::milliseconds(700));
  const auto asked = writers.preparedTracks();
  ASSERT_EQ(asked.size(), askedBefore + 1) << "a track was made for a step of the drag";
  ASSERT_TRUE(asked.back());
  EXPECT_EQ(asked.back()->width, 620);
  EXPECT_EQ(asked.back()->height, 410);
}

TEST_F(RecordingEngineTest, theIdleMonitorNeverRunsBesideASessionAndNeverTwice) {
  engine->startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::area, std::nullopt, false);
  engine->startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::area, std::nullopt, false);
  spinUntil([&] { return sound.streams.size() == 1; });
  ASSERT_FALSE(start(fileRequest()));
  EXPECT_EQ(sound.running(), 1);  // the session's stream only
  engine->startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::window, 5, true);
  bool done = false;
  engine->stopIdleSystemAudioMonitor([&] { done = true; });
  spinUntil([&] { return done; });
  EXPECT_EQ(sound.running(), 1);
  stop();
  EXPECT_EQ(sound.running(), 1);  // the monitor, back after the stop
}

TEST_F(RecordingEngineTest, attachingUsesTheRunningSessionsSize) {
  RecordingSessionRequest request = fileRequest();
  request.fps = 60;
  ASSERT_FALSE(start(request));
  EXPECT_FALSE(engine->attachLiveBroadcastToRunningSession(LiveStreamConfig{}));
  EXPECT_EQ(live->startedWidth, 1920);
  EXPECT_EQ(live->startedFPS, 60);
  EXPECT_TRUE(engine->isLiveBroadcastRunning());
  engine->detachLiveBroadcastOnly();
  EXPECT_FALSE(engine->isLiveBroadcastRunning());
  frameAt(1.0);
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
}

TEST_F(RecordingEngineTest, anAudioOnlyRecordingRefusesAnAttachedBroadcast) {
  ASSERT_FALSE(start(fileRequest(VideoFileFormat::m4a)));
  const auto refused = engine->attachLiveBroadcastToRunningSession(LiveStreamConfig{});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->domain, u"BrivoraLive"_s);
  EXPECT_EQ(refused->code, 3);
  EXPECT_FALSE(engine->isLiveBroadcastRunning());
  EXPECT_EQ(live->startedWidth, 0);
  stop();

  // The next session with a picture may be joined again.
  ASSERT_FALSE(start(fileRequest()));
  EXPECT_FALSE(engine->attachLiveBroadcastToRunningSession(LiveStreamConfig{}));
  EXPECT_TRUE(engine->isLiveBroadcastRunning());
  stop();
}

TEST_F(RecordingEngineTest, unchangedTicksHoldTheStillPictureInsteadOfEncodingIt) {
  clockSeconds = 1.8;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(1.0);
  frameAt(1.5, VideoFrame::Status::idle);
  frameAt(2.0, VideoFrame::Status::idle);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(1.0)}));
  EXPECT_EQ(log.unchangedVideoTimes, (std::vector<MediaTime>{at(1.5), at(2.0)}));
  pauseAt(2.2);
  frameAt(2.5, VideoFrame::Status::idle);
  EXPECT_EQ(log.unchangedVideoTimes.size(), 2u);  // a paused file takes nothing
}

// The capture sends an unchanged tick with its latest picture, which the file
// may not have: it changed during a pause.
TEST_F(RecordingEngineTest, aPictureThatChangedDuringAPauseIsWrittenAtTheNextTick) {
  clockSeconds = 1.0;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(1.0);
  pauseAt(1.1);
  frameAt(1.2);  // changed
  resumeAt(1.3);
  frameAt(1.4, VideoFrame::Status::idle);
  frameAt(1.5, VideoFrame::Status::idle);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(1.0), at(1.2)}));  // the changed picture, once
  EXPECT_EQ(log.pictures.back(), latestPicture);
  EXPECT_EQ(log.unchangedVideoTimes, (std::vector<MediaTime>{at(1.3)}));
}

TEST_F(RecordingEngineTest, aStillScreenUnderTheWebcamIsComposedAndEncodedAfterAll) {
  struct StillCamera : WebcamFrameSource {
    std::optional<QImage> latestCameraImage() override { return QImage(8, 8, QImage::Format_ARGB32); }
    void start() override {}
    void stop() override {}
  };
  RecordingEngine::Components components;
  components.webcam = std::make_unique<StillCamera>();
  auto compositorFake = std::make_unique<FakeCompositor>();
  compositor = compositorFake.get();
  components.compositor = std::move(compositorFake);
  engine = std::make_unique<RecordingEngine>(fakePlatform(screens, sound, writers), std::move(components));
  RecordingEngine::VisualOptions options;
  options.webcamEnabled = true;
  engine->updateLiveVisualOptions(options);
  ASSERT_FALSE(start(fileRequest()));
  frameAt(1.0);
  frameAt(1.5, VideoFrame::Status::idle);
  EXPECT_EQ(compositor->calls, 2);
  EXPECT_EQ(writers.logs.front()->videoTimes, (std::vector<MediaTime>{at(1.0), at(1.5)}));
}

TEST_F(RecordingEngineTest, silenceKeepsTheSoundTrackRunningWhileTheSoundServerSendsNothing) {
  clockSeconds = 10.0;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(10.0);
  clockSeconds = 10.3;  // a short quiet spell is no silence yet
  spinFor(std::chrono::milliseconds(250));
  settle();
  EXPECT_TRUE(log.audioTimes.empty());

  clockSeconds = 12.0;
  spinUntil([&] {
    settle();
    return !log.audioTimes.empty();
  });
  // From the session's start, up to just before now.
  EXPECT_EQ(log.audioTimes.front(), at(10.0));
  audioAt(11.95);  // real sound comes again and takes over
  const size_t afterRealSound = log.audioTimes.size();
  spinFor(std::chrono::milliseconds(250));
  settle();
  EXPECT_EQ(log.audioTimes.size(), afterRealSound);
}

TEST_F(RecordingEngineTest, aStopEndsTheSilenceAtTheMomentTheRecordingStopped) {
  clockSeconds = 10.0;
  ASSERT_FALSE(start(fileRequest()));
  const auto& log = *writers.logs.front();
  frameAt(10.0);
  clockSeconds = 12.0;
  spinUntil([&] {
    settle();
    return !log.audioTimes.empty();
  });
  clockSeconds = 12.25;
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
  ASSERT_FALSE(log.audioTimes.empty());
  const MediaTime soundEnd = log.audioTimes.back() + MediaTime(log.audioFrameCounts.back(), 48'000);
  EXPECT_EQ(soundEnd, at(12.25)) << soundEnd.seconds();
}

// The isolated application's tap goes over the system sound's own stream,
// whichever runs: asked for before any does, and carried onto a restarted one.
TEST_F(RecordingEngineTest, theIsolatorsTapIsRecordedOverWhicheverSystemSoundStreamRuns) {
  IsolationTapHost* host = isolator->host;
  ASSERT_NE(host, nullptr);
  std::vector<float> tapped;
  QString error;
  ASSERT_TRUE(host->openTap(u"private.monitor"_s, u"tap"_s,
                            [&](std::span<const float> block) { tapped.assign(block.begin(), block.end()); }, error));
  EXPECT_TRUE(host->isTapReady());  // nothing reads the system sound: nothing to wait for

  engine->startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::area, std::nullopt, false);
  spinUntil([&] { return sound.running() == 1; });
  EXPECT_EQ(audio()->alongside, u"private.monitor"_s);
  engine->startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::area, std::nullopt, true);
  spinUntil([&] { return sound.streams.size() == 2 && sound.running() == 1; });
  EXPECT_FALSE(sound.streams.front()->alongside);
  ASSERT_EQ(audio()->alongside, u"private.monitor"_s);
  const float block[2] = {0.25f, -0.25f};
  audio()->onAlongsideBlock(block);
  EXPECT_EQ(tapped, (std::vector<float>{0.25f, -0.25f}));

  host->closeTap();
  EXPECT_FALSE(audio()->alongside);
  engine->startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::area, std::nullopt, true);
  spinUntil([&] { return sound.streams.size() == 3 && sound.running() == 1; });
  EXPECT_FALSE(audio()->alongside);
}

TEST_F(RecordingEngineTest, losingTheSoundServerKeepsTheSessionAndSaysSoOnce) {
  ASSERT_FALSE(start(fileRequest()));
  auto* sound = audio();
  sound->queue->async([sound] { sound->onStop(u"Connection terminated"_s); });
  sound->queue->async([sound] { sound->onStop(u"again"_s); });
  settle();
  spinUntil([&] { return !soundLosses.empty(); });
  spinBriefly();
  EXPECT_EQ(soundLosses, (std::vector<QString>{u"Connection terminated"_s}));
  EXPECT_TRUE(unexpectedStops.empty());
  frameAt(1.0);
  EXPECT_EQ(writers.logs.front()->videoTimes.size(), 1u);  // the picture goes on
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
}

TEST_F(RecordingEngineTest, withoutASoundServerOnlyARecordingWithoutSoundStarts) {
  sound.refusal = u"PulseAudio server not reachable: Connection refused"_s;
  sound.serverAnswers = false;
  engine->configureAudio(true, false, std::nullopt);
  const std::optional<AppError> refused = start(fileRequest());
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->message.contains(u"The sound server is not answering"_s) ||
              refused->message.contains(u"사운드 서버가 응답하지 않아"_s))
      << refused->message.toStdString();
  EXPECT_TRUE(writers.logs.front()->cancelled);

  engine->configureAudio(false, false, std::nullopt);
  ASSERT_FALSE(start(fileRequest()));
  frameAt(1.0);
  EXPECT_EQ(stop(), u"/videos/a.mp4"_s);
}

// The finish for a process that is being ended: called without the event
// loop running, as the main thread will not run it again.

TEST_F(RecordingEngineTest, anExitFinishEndsTheRunningSessionWithoutTheMainThreadAndStartsNoIdleMonitor) {
  ASSERT_FALSE(start(fileRequest()));
  frameAt(10.0);
  audioAt(10.5);
  spinBriefly();
  blackWarnings.clear();
  meterLevels.clear();

  EXPECT_EQ(engine->finishForExit(std::chrono::seconds(5)), u"/videos/a.mp4"_s);
  EXPECT_TRUE(writers.logs.front()->finished);

  // Past the meter's interval: an idle monitor would report this sound.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  audioAt(11.0);
  spinBriefly();
  EXPECT_TRUE(meterLevels.empty());
  EXPECT_TRUE(blackWarnings.empty());
}

TEST_F(RecordingEngineTest, anExitFinishDuringAStopGivesTheFileThatStopFinished) {
  ASSERT_FALSE(start(fileRequest()));
  frameAt(10.0);
  bool reported = false;
  engine->stopRecording([&](std::optional<QString>) { reported = true; });

  EXPECT_EQ(engine->finishForExit(std::chrono::seconds(5)), u"/videos/a.mp4"_s);
  EXPECT_FALSE(reported);
}

TEST_F(RecordingEngineTest, anExitFinishAfterAFailedStartGivesNoFileNotTheOneBefore) {
  ASSERT_FALSE(start(fileRequest()));
  frameAt(10.0);
  ASSERT_EQ(stop(), u"/videos/a.mp4"_s);
  screens.nextStreamStartSucceeds = false;
  engine->startRecording(fileRequest(), {});

  EXPECT_EQ(engine->finishForExit(std::chrono::seconds(5)), std::nullopt);
}

// The main thread joins a broadcast without waiting for the writer queue,
// which may itself be waiting for the main thread (a window-mode drawing).
TEST_F(RecordingEngineTest, joiningABroadcastNeverWaitsForTheWriterQueue) {
  ASSERT_FALSE(start(fileRequest()));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  video()->queue->async([released] { released.wait(); });
  // Should the join wait after all, the test ends late instead of never.
  std::thread releaser([&release] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    release.set_value();
  });
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(engine->attachLiveBroadcastToRunningSession(LiveStreamConfig{}));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
  EXPECT_TRUE(engine->isLiveBroadcastRunning());
  releaser.join();
  engine->detachLiveBroadcastOnly();
  stop();
}

// A still screen costs the file nothing, but a broadcast still needs its
// pictures: a viewer or a server that joins waits for the next key frame.
TEST_F(RecordingEngineTest, unchangedTicksKeepFeedingABroadcast) {
  clockSeconds = 1.8;
  ASSERT_FALSE(start(fileRequest()));
  ASSERT_FALSE(engine->attachLiveBroadcastToRunningSession(LiveStreamConfig{}));
  const auto& log = *writers.logs.front();
  frameAt(1.0);
  frameAt(1.5, VideoFrame::Status::idle);
  frameAt(2.0, VideoFrame::Status::idle);
  EXPECT_EQ(log.videoTimes, (std::vector<MediaTime>{at(1.0)}));
  EXPECT_EQ(live->videoTimes, (std::vector<MediaTime>{at(1.0), at(1.5), at(2.0)}));
  engine->detachLiveBroadcastOnly();
  stop();
}
