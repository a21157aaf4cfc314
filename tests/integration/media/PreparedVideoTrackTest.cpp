#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/media/ffmpeg/VideoTrackStock.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

VideoTrackSettings at(int frameRate) {
  RecordingPlan plan;
  plan.frameRate = frameRate;
  return videoSettingsFor(plan);
}

// Makes real tracks and tells when the first is made: a start takes a track
// made ahead, not one still waiting to be begun.
struct MadeSignal {
  VideoTrackStock::Maker maker() {
    return [this](const VideoTrackSettings& settings, QString& error, const PreparedVideoTrack::MakingCheck& check) {
      std::unique_ptr<PreparedVideoTrack> track = PreparedVideoTrack::open(settings, error, check);
      std::call_once(first, [this] { made.set_value(); });
      return track;
    };
  }
  void wait() { made.get_future().wait(); }
  std::once_flag first;
  std::promise<void> made;
};

using namespace std::chrono_literals;

bool isReady(const std::future<VideoTrackStock::Taken>& taken, std::chrono::milliseconds within = 0ms) {
  return taken.wait_for(within) == std::future_status::ready;
}

TEST(VideoTrackStock, aTrackMadeAheadGoesOnceToATakerOfItsSettingsAndTheNextGetsOneOpenedForIt) {
  MadeSignal signal;
  VideoTrackStock stock(signal.maker());
  stock.prepare(at(30));
  signal.wait();
  std::future<VideoTrackStock::Taken> first = stock.take(at(30));
  ASSERT_TRUE(isReady(first)) << "a track made ahead is there at once";
  const VideoTrackStock::Taken taken = first.get();
  ASSERT_TRUE(taken.track);
  EXPECT_TRUE(taken.track->encoder);
  EXPECT_TRUE(taken.track->converter);
  EXPECT_EQ(taken.track->settings, at(30));

  std::future<VideoTrackStock::Taken> second = stock.take(at(30));
  ASSERT_TRUE(isReady(second, 10s));
  const VideoTrackStock::Taken opened = second.get();
  ASSERT_TRUE(opened.track) << opened.error.toStdString();
  EXPECT_TRUE(opened.track->encoder);
  EXPECT_FALSE(opened.track->converter) << "its pictures are made as they come";
}

TEST(VideoTrackStock, aTrackThatCannotBeOpenedTellsTheTakerWhy) {
  VideoTrackStock stock;
  VideoTrackSettings odd = at(30);
  odd.width = 321;
  std::future<VideoTrackStock::Taken> taken = stock.take(odd);
  ASSERT_TRUE(isReady(taken, 10s));
  const VideoTrackStock::Taken refused = taken.get();
  EXPECT_FALSE(refused.track);
  EXPECT_FALSE(refused.error.isEmpty());
}

// Makes tracks without an encoder, each counted as an encoder from the
// moment its making begins until it goes; the frame rate names the
// settings. While holding, a make waits until let go, as a warm-up goes on
// between its pictures, and ends early only when a start asks for it; one
// for a start (never warmed) ends at once. At the end a make asks whether
// it is still wanted. Five seconds at most, so that a stock that never lets
// go fails the test.
class HeldMaker {
 public:
  explicit HeldMaker(bool givesUpWhileHeld = false) : givesUpWhileHeld_(givesUpWhileHeld) {}

  VideoTrackStock::Maker maker() {
    return [this](const VideoTrackSettings& settings, QString&,
                  const PreparedVideoTrack::MakingCheck& check) -> std::unique_ptr<PreparedVideoTrack> {
      using Making = PreparedVideoTrack::Making;
      auto track = std::make_unique<CountedTrack>(*this);
      track->settings = settings;
      {
        std::unique_lock lock(mutex_);
        begun_.push_back(settings.expectedFrameRate);
        changed_.notify_all();
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (holding_ && std::chrono::steady_clock::now() < deadline) {
          lock.unlock();
          const Making asked = check();
          lock.lock();
          if (asked == Making::handOver || (asked == Making::giveUp && givesUpWhileHeld_)) break;
          changed_.wait_for(lock, 5ms);
        }
      }
      const bool wanted = check() != Making::giveUp;
      std::lock_guard lock(mutex_);
      ++ended_;
      changed_.notify_all();
      if (!wanted) {
        givenUp_.push_back(settings.expectedFrameRate);
        return nullptr;
      }
      return track;
    };
  }
  bool waitUntilBegun(size_t count) { return waitFor([&] { return begun_.size() >= count; }); }
  bool waitUntilEnded(size_t count) { return waitFor([&] { return ended_ >= count; }); }
  void hold(bool holding) {
    std::lock_guard lock(mutex_);
    holding_ = holding;
    changed_.notify_all();
  }
  std::vector<int> begun() {
    std::lock_guard lock(mutex_);
    return begun_;
  }
  std::vector<int> givenUp() {
    std::lock_guard lock(mutex_);
    return givenUp_;
  }
  // The most encoders alive at once so far.
  int mostAlive() {
    std::lock_guard lock(mutex_);
    return mostAlive_;
  }

 private:
  struct CountedTrack : PreparedVideoTrack {
    explicit CountedTrack(HeldMaker& maker) : maker_(maker) {
      std::lock_guard lock(maker_.mutex_);
      maker_.mostAlive_ = std::max(maker_.mostAlive_, ++maker_.alive_);
    }
    ~CountedTrack() override {
      std::lock_guard lock(maker_.mutex_);
      --maker_.alive_;
      maker_.changed_.notify_all();
    }
    HeldMaker& maker_;
  };

  bool waitFor(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, done);
  }

  const bool givesUpWhileHeld_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = true;
  size_t ended_ = 0;
  int alive_ = 0;
  int mostAlive_ = 0;
  std::vector<int> begun_;
  std::vector<int> givenUp_;
};

// From a track made ahead and ready (A), requests in turn, named by their
// frame rates, each while the one before is still being made: only the
// latest wish is made, one track at a time, and what is ready or being made
// for other settings goes before the next is opened, so that two encoders
// are never alive at once. A start returns at once: it takes the track
// ready or being made for its settings, that one as soon as it asks, or
// one opened for it once the one being made has gone.
TEST(VideoTrackStock, onlyTheLatestTrackAskedForIsMadeAndTwoEncodersAreNeverAlive) {
  constexpr int A = 30;
  constexpr int B = 60;
  constexpr int C = 25;
  constexpr int D = 50;
  struct Case {
    const char* steps;
    std::vector<int> prepared;    // after A is ready, each asked while the first is held
    std::optional<int> start;     // then a start of these settings
    std::vector<int> begun;       // after A
    std::vector<int> givenUp;
  };
  const std::vector<Case> cases{
      {"a start of A", {}, A, {}, {}},
      {"a start of B", {}, B, {B}, {}},
      {"B asked", {B}, std::nullopt, {B}, {}},
      {"B asked, then a start of B", {B}, B, {B}, {}},
      {"B asked, then a start of C", {B}, C, {B, C}, {B}},
      {"B then A asked", {B, A}, std::nullopt, {B, A}, {B}},
      {"B, C, D asked: C never begins", {B, C, D}, std::nullopt, {B, D}, {B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    HeldMaker held;
    VideoTrackStock stock(held.maker());
    held.hold(false);
    stock.prepare(at(A));
    ASSERT_TRUE(held.waitUntilEnded(1));
    held.hold(true);
    for (const int frameRate : c.prepared) {
      stock.prepare(at(frameRate));
      EXPECT_TRUE(held.waitUntilBegun(2));
    }
    std::optional<std::future<VideoTrackStock::Taken>> start;
    if (c.start) {
      const auto asked = std::chrono::steady_clock::now();
      start = stock.take(at(*c.start));
      EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the start waited";
      const bool ownBeingMade = !c.prepared.empty() && c.prepared.back() == *c.start;
      if (c.prepared.empty() || ownBeingMade) {
        EXPECT_TRUE(isReady(*start, 3s)) << "the start waited for the rest of the making";
      }
    }
    held.hold(false);
    const size_t makes = 1 + c.begun.size();
    EXPECT_TRUE(held.waitUntilEnded(makes));
    if (start) {
      ASSERT_TRUE(isReady(*start, 3s));
      const VideoTrackStock::Taken taken = start->get();
      ASSERT_TRUE(taken.track);
      EXPECT_EQ(taken.track->settings, at(*c.start));
    } else {
      // Made ahead: none is opened for the start.
      std::future<VideoTrackStock::Taken> latest = stock.take(at(c.prepared.back()));
      ASSERT_TRUE(isReady(latest, 3s));
      EXPECT_EQ(latest.get().track->settings, at(c.prepared.back()));
    }
    std::vector<int> begun{A};
    begun.insert(begun.end(), c.begun.begin(), c.begun.end());
    EXPECT_EQ(held.begun(), begun);
    EXPECT_EQ(held.givenUp(), c.givenUp);
    EXPECT_EQ(held.mostAlive(), 1);
  }
}

// A program that ends does not wait for a track it will never use.
TEST(VideoTrackStock, aTrackBeingMadeIsGivenUpWhenTheStockGoes) {
  HeldMaker held(/*givesUpWhileHeld=*/true);
  auto stock = std::make_unique<VideoTrackStock>(held.maker());
  stock->prepare(at(30));
  ASSERT_TRUE(held.waitUntilBegun(1));
  stock.reset();
  EXPECT_EQ(held.givenUp(), std::vector<int>{30});
}

class PreparedTrackFile : public IsolatedEnvironment {};

// The writer that takes the track made ahead writes every picture, as one
// that opened its own does.
TEST_F(PreparedTrackFile, aWriterWithATrackMadeAheadWritesEveryPicture) {
  MadeSignal signal;
  FfmpegMediaFileWriterFactory factory(std::make_shared<VideoTrackStock>(signal.maker()));
  RecordingPlan plan;
  factory.prepareVideoTrack(videoSettingsFor(plan));
  signal.wait();
  const QString path = root() + QStringLiteral("/prepared.mp4");
  QString error;
  const auto writer = factory.create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  QString problem;
  ASSERT_TRUE(writeRecording(*writer, plan, problem)) << problem.toStdString();

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->packets, static_cast<int>(plan.frameRate * plan.seconds));
  EXPECT_EQ(video->width, plan.width);
  EXPECT_EQ(video->height, plan.height);
}

// A stock whose encoders take `delay` to open, or are refused with `refusal`.
std::shared_ptr<VideoTrackStock> slowStock(std::chrono::milliseconds delay, const QString& refusal = {}) {
  return std::make_shared<VideoTrackStock>(
      [delay, refusal](const VideoTrackSettings& settings, QString& error,
                       const PreparedVideoTrack::MakingCheck& check) -> std::unique_ptr<PreparedVideoTrack> {
        std::this_thread::sleep_for(delay);
        if (!refusal.isEmpty()) {
          error = refusal;
          return nullptr;
        }
        return PreparedVideoTrack::open(settings, error, check);
      });
}

// A start right after the user changed what is recorded finds no track made
// for it: the pictures that come while its encoder opens wait for it, none
// is refused, and the file has them all.
TEST_F(PreparedTrackFile, thePicturesThatComeWhileTheEncoderOpensAreAllWritten) {
  FfmpegMediaFileWriterFactory factory(slowStock(300ms));
  const QString path = root() + QStringLiteral("/opening.mp4");
  QString error;
  const auto writer = factory.create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  RecordingPlan plan;
  ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(plan)));
  ASSERT_TRUE(writer->startWriting());
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  const int pictures = plan.frameRate;
  for (int i = 0; i < pictures; ++i) {
    auto picture = std::make_shared<PixelBuffer>(plan.width, plan.height);
    paintPattern(*picture, i);
    EXPECT_TRUE(writer->appendVideo(picture, origin + MediaTime(i, plan.frameRate))) << "picture " << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / plan.frameRate));
  }
  writer->markVideoFinished();
  ASSERT_TRUE(finishWriting(*writer));
  EXPECT_EQ(writer->status(), MediaFileWriter::Status::completed);

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->packets, pictures);
}

// An encoder refused only once the recording runs: the recording fails with
// the reason, and no empty file is left in the user's folder.
TEST_F(PreparedTrackFile, anEncoderThatCannotBeOpenedFailsTheRecordingAndLeavesNoFile) {
  FfmpegMediaFileWriterFactory factory(slowStock(100ms, QStringLiteral("refused here")));
  const QString path = root() + QStringLiteral("/refused.mp4");
  QString error;
  auto writer = factory.create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  RecordingPlan plan;
  ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(plan)));
  ASSERT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
  ASSERT_TRUE(writer->startWriting());
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  auto picture = std::make_shared<PixelBuffer>(plan.width, plan.height);
  paintPattern(*picture, 0);
  writer->appendVideo(picture, origin);
  writer->appendAudio(
      AudioSampleBuffer::pcm16Stereo(toneBlock(0, audioBlockFrames, plan.toneAmplitude), toneSampleRate, origin));
  ASSERT_TRUE(waitFor([&] { return writer->status() == MediaFileWriter::Status::failed; }));
  EXPECT_TRUE(writer->errorDescription().value_or(QString()).contains(QStringLiteral("refused here")));
  EXPECT_TRUE(finishWriting(*writer));
  writer.reset();
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
