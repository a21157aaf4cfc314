#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/media/ffmpeg/VideoTrackStock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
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
      made.set_value();
      return track;
    };
  }
  void wait() { made.get_future().wait(); }
  std::promise<void> made;
};

TEST(VideoTrackStock, aTrackMadeAheadGoesOnceToATakerOfItsSettings) {
  MadeSignal signal;
  VideoTrackStock stock(signal.maker());
  stock.prepare(at(30));
  signal.wait();
  const std::unique_ptr<PreparedVideoTrack> taken = stock.take(at(30));
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->encoder);
  EXPECT_TRUE(taken->converter);
  EXPECT_EQ(taken->settings, at(30));
  EXPECT_FALSE(stock.take(at(30)));
}

// Makes tracks without an encoder and notes what it began and what it gave
// up; the frame rate names the settings. The first make, once begun, waits
// until let go, so that what is asked meanwhile finds it under way; as a
// warm-up does between its pictures, it stops early when a start asks for
// it, and when it is no longer wanted if told to. Five seconds at most, so
// that a stock that never lets go fails the test.
class HeldMaker {
 public:
  explicit HeldMaker(bool givesUpWhileHeld = false) : givesUpWhileHeld_(givesUpWhileHeld) {}

  VideoTrackStock::Maker maker() {
    return [this](const VideoTrackSettings& settings, QString&,
                  const PreparedVideoTrack::MakingCheck& check) -> std::unique_ptr<PreparedVideoTrack> {
      using Making = PreparedVideoTrack::Making;
      {
        std::unique_lock lock(mutex_);
        begun_.push_back(settings.expectedFrameRate);
        changed_.notify_all();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!released_ && std::chrono::steady_clock::now() < deadline) {
          changed_.wait_for(lock, std::chrono::milliseconds(5));
          lock.unlock();
          const Making asked = check();
          lock.lock();
          if (asked == Making::handOver || (asked == Making::giveUp && givesUpWhileHeld_)) break;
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
      auto track = std::make_unique<PreparedVideoTrack>();
      track->settings = settings;
      return track;
    };
  }
  bool waitUntilBegun(size_t count) { return waitFor([&] { return begun_.size() >= count; }); }
  bool waitUntilEnded(size_t count) { return waitFor([&] { return ended_ >= count; }); }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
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

 private:
  bool waitFor(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), done);
  }

  const bool givesUpWhileHeld_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  size_t ended_ = 0;
  std::vector<int> begun_;
  std::vector<int> givenUp_;
};

// Requests in turn while the first track is being made, named by their
// frame rates: only the latest wish is made, one track at a time, and a
// start in the middle takes the track being made of its own settings as it
// is, without waiting for it to be done, and none of others.
TEST(VideoTrackStock, onlyTheLatestTrackAskedForIsMadeAndAStartWaitsOnlyForItsOwn) {
  struct Case {
    const char* requests;
    std::vector<int> prepared;
    std::optional<int> startInTheMiddle;
    std::vector<int> begun;
    std::vector<int> givenUp;
  };
  const std::vector<Case> cases{
      {"A", {30}, std::nullopt, {30}, {}},
      {"A B", {30, 60}, std::nullopt, {30, 60}, {30}},
      {"A B A", {30, 60, 30}, std::nullopt, {30}, {}},
      {"A B C: B never begins", {30, 60, 25}, std::nullopt, {30, 25}, {30}},
      {"A, then a start of A", {30}, 30, {30}, {}},
      {"A, then a start of B", {30}, 60, {30}, {30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests);
    HeldMaker held;
    VideoTrackStock stock(held.maker());
    for (const int frameRate : c.prepared) {
      stock.prepare(at(frameRate));
      EXPECT_TRUE(held.waitUntilBegun(1));
    }
    if (c.startInTheMiddle) {
      auto start = std::async(std::launch::async, [&] { return stock.take(at(*c.startInTheMiddle)); });
      ASSERT_EQ(start.wait_for(std::chrono::seconds(3)), std::future_status::ready) << "the start waited";
      EXPECT_EQ(start.get() != nullptr, c.startInTheMiddle == c.prepared.front());
    }
    held.release();
    EXPECT_TRUE(held.waitUntilEnded(c.begun.size()));
    EXPECT_EQ(held.begun(), c.begun);
    EXPECT_EQ(held.givenUp(), c.givenUp);
    if (!c.startInTheMiddle) {
      const std::unique_ptr<PreparedVideoTrack> latest = stock.take(at(c.prepared.back()));
      ASSERT_TRUE(latest);
      EXPECT_EQ(latest->settings, at(c.prepared.back()));
    }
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

}  // namespace
