/*
 * Tests that XcbScreenCaptureService turns what an Xvfb display shows into pictures. Each test
 * puts solid-coloured windows or the pointer on the display through TestDisplay. It then takes one
 * picture with captureImage, or runs a stream whose frames a FrameRecorder or its own handler
 * collects. It checks sizes, colours at known spots, frame statuses, times and drop counts. SetUp
 * must pass first, since it puts the service's first display ID into the filter the captures use;
 * streams post frames onto a SerialQueue, so handlers run off the test's thread and state they
 * share with it sits under a mutex or in an atomic.
 */
#include "CaptureTestSupport.h"
#include "IsolatedEnvironment.h"
#include "TestDisplay.h"

#include "core/SerialQueue.h"
#include "platform/display/x11/capture/CaptureTexts.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Colour the tests expect wherever the captured area shows the bare root.
constexpr uint32_t black = 0x000000;
// Averaging in the scaler may round each channel by a step or two.
constexpr int scalingTolerance = 2;

// Gives each test a connected display, a capture service and a filter aimed at the display;
// SetUp's ASSERTs end the test before its body when no display is found.
struct DisplayCapture : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_TRUE(x.isConnected());
    const std::optional<uint32_t> display = firstDisplayID(service);
    ASSERT_TRUE(display);
    filter.displayID = *display;
  }

  TestDisplay x;
  XcbScreenCaptureService service;
  CaptureFilter filter;
  // Queue that most streams post frames on; theNextFrameCounts... parks it and touches its held
  // pictures only from it.
  SerialQueue captureQueue{"display capture test"};
};

TEST_F(DisplayCapture, aWindowShowsInItsColourAtItsPlaceScaledToTheFrame) {
  REQUIRE_TEST_SERVICE("xvfb");
  x.createWindow(QRect(400, 200, 320, 160), 0x3366cc);
  CaptureConfiguration configuration;
  configuration.width = 960;
  configuration.height = 540;
  // The pointer stays out so that it cannot spoil the colour checks.
  configuration.showsCursor = false;
  configuration.minimumFrameInterval = 1.0 / 10;
  FrameRecorder recorder;
  const auto stream = recorder.startStream(service, filter, configuration, captureQueue);
  ASSERT_TRUE(stream);

  ASSERT_TRUE(recorder.waitForFrames(1));
  const VideoFrame first = recorder.frames().front();
  EXPECT_EQ(first.status, VideoFrame::Status::complete);
  ASSERT_TRUE(first.pixels);
  EXPECT_EQ(first.pixels->width(), 960);
  EXPECT_EQ(first.pixels->height(), 540);
  // Half size: the window lies at (200, 100), 160 x 80; bilinear edges aside.
  EXPECT_TRUE(isFilledWith(*first.pixels, QRect(201, 101, 158, 78), 0x3366cc, scalingTolerance));
  // Three pixels left of the scaled window's left edge at x 200, halfway down: bare root.
  EXPECT_EQ(rgbAt(*first.pixels, 197, 140), black);
  // Three pixels below its bottom edge at y 180: bare root too.
  EXPECT_EQ(rgbAt(*first.pixels, 280, 183), black);
}

TEST_F(DisplayCapture, framesComeAtTheFrameRateWithRisingTimes) {
  REQUIRE_TEST_SERVICE("xvfb");
  CaptureConfiguration configuration = nativeConfiguration(QRect(0, 0, 320, 180));
  configuration.minimumFrameInterval = 1.0 / 10;
  FrameRecorder recorder;
  const auto stream = recorder.startStream(service, filter, configuration, captureQueue);
  ASSERT_TRUE(stream);

  std::this_thread::sleep_for(1s);
  stream->stop();

  const std::vector<VideoFrame> frames = recorder.frames();
  // At one frame per 100 ms a second gives about 10 frames; 8 to 12 leaves room for start-up and
  // timer jitter.
  EXPECT_GE(frames.size(), 8u);
  EXPECT_LE(frames.size(), 12u);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GT(frames[i].presentationTime, frames[i - 1].presentationTime);
    ASSERT_TRUE(frames[i].pixels);
  }
  // No stop handler call: the stream ran until stop.
  EXPECT_TRUE(recorder.stopReasons().empty());
}

TEST_F(DisplayCapture, aSourceRectCropsTheDisplay) {
  REQUIRE_TEST_SERVICE("xvfb");
  x.createWindow(QRect(450, 220, 100, 50), 0xcc3366);
  QString error;

  // The window at (450, 220) sits at (50, 20) within the source rect starting at (400, 200), at
  // its own size.
  const PixelBufferRef image = service.captureImage(filter, nativeConfiguration(QRect(400, 200, 200, 100)), error);

  ASSERT_TRUE(image) << error.toStdString();
  ASSERT_EQ(image->width(), 200);
  ASSERT_EQ(image->height(), 100);
  EXPECT_TRUE(isFilledWith(*image, QRect(50, 20, 100, 50), 0xcc3366));
  // Bands above, left of and below-right of the window show bare root.
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 0, 200, 20), black));
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 20, 50, 50), black));
  EXPECT_TRUE(isFilledWith(*image, QRect(150, 70, 50, 30), black));
}

TEST_F(DisplayCapture, differentAspectRatiosGiveBlackBars) {
  REQUIRE_TEST_SERVICE("xvfb");
  x.createWindow(QRect(0, 0, 1920, 1080), 0x66cc33);
  CaptureConfiguration configuration;
  configuration.width = 400;
  configuration.height = 400;
  configuration.showsCursor = false;
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration, error);

  ASSERT_TRUE(image) << error.toStdString();
  // 1920 x 1080 fits as 400 x 225, centred: bars of 87 and 88 rows.
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 0, 400, 87), black));
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 87, 400, 225), 0x66cc33, scalingTolerance));
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 312, 400, 88), black));
}

// The server writes each picture straight into a frame: never into one that
// is still held downstream.
TEST_F(DisplayCapture, aHeldFrameKeepsItsPictureWhileLaterOnesCome) {
  REQUIRE_TEST_SERVICE("xvfb");
  // The window fills the whole source rect, so every picture is one colour.
  const xcb_window_t window = x.createWindow(QRect(800, 600, 200, 200), 0x112233);
  // The first picture stays held all along; the later ones go as they come.
  std::mutex mutex;
  PixelBufferRef first;
  PixelBufferRef latest;
  SerialQueue queue("display capture test");
  const auto stream = service.createStream(
      filter, nativeConfiguration(QRect(800, 600, 200, 200)), queue,
      [&](const VideoFrame& frame) {
        if (frame.status != VideoFrame::Status::complete || !frame.pixels) return;
        std::lock_guard lock(mutex);
        if (!first) first = frame.pixels;
        latest = frame.pixels;
      },
      [](const QString&) {});
  QString error;
  ASSERT_TRUE(stream->start(error)) << error.toStdString();
  // Polls up to 300 times, 10 ms apart, so about 3 s, for the newest frame to show rgb across the
  // whole picture.
  const auto latestShows = [&](uint32_t rgb) {
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard lock(mutex);
        if (latest && isFilledWith(*latest, QRect(0, 0, 200, 200), rgb)) return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };
  ASSERT_TRUE(latestShows(0x112233));

  // More pictures than the stream has frames.
  for (int i = 0; i < 12; ++i) {
    // Twelve distinct colours from 0x204060 to 0x8eaece (i = 11 adds 0x6e6e6e), none carrying
    // between channels or matching the first.
    const uint32_t rgb = 0x204060u + static_cast<uint32_t>(i) * 0x0a0a0au;
    x.setColour(window, rgb);
    // Waiting for each colour before the next makes every picture pass through a frame, so all of
    // the stream's frames get written again.
    ASSERT_TRUE(latestShows(rgb)) << "picture " << i;
  }
  stream->stop();

  std::lock_guard lock(mutex);
  // Twelve later pictures went through the stream's frames, yet the held first one still shows its
  // first colour.
  EXPECT_TRUE(isFilledWith(*first, QRect(0, 0, 200, 200), 0x112233));
}

TEST_F(DisplayCapture, aStillScreenGivesIdleFramesUntilSomethingChangesThere) {
  REQUIRE_TEST_SERVICE("xvfb");
  // Inside the source rect, at (20, 20) 100 x 100 within the picture, so (50, 50) falls on it.
  const xcb_window_t inside = x.createWindow(QRect(820, 620, 100, 100), 0x112233);
  // Wholly outside the source rect (800, 600, 200, 200).
  const xcb_window_t outside = x.createWindow(QRect(1500, 100, 100, 100), 0x445566);
  FrameRecorder recorder;
  const auto stream = recorder.startStream(service, filter, nativeConfiguration(QRect(800, 600, 200, 200)),
                                           captureQueue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(4));

  x.setColour(outside, 0x778899);
  // Two more frames after the outside change, which must all still be idle.
  const size_t beforeChange = recorder.frames().size() + 2;
  ASSERT_TRUE(recorder.waitForFrames(beforeChange));
  x.setColour(inside, 0xaabbcc);
  // Index of the first complete frame from index beforeChange on, if one comes.
  const std::optional<size_t> changed = recorder.waitForCompleteFrame(beforeChange);

  const std::vector<VideoFrame> frames = recorder.frames();
  EXPECT_EQ(frames[0].status, VideoFrame::Status::complete);
  // Every frame from the second up to the inside change is idle yet still carries pixels showing
  // the first picture.
  for (size_t i = 1; i < beforeChange; ++i) {
    EXPECT_EQ(frames[i].status, VideoFrame::Status::idle) << "frame " << i;
    ASSERT_TRUE(frames[i].pixels);
    EXPECT_EQ(rgbAt(*frames[i].pixels, 50, 50), 0x112233u);
  }
  ASSERT_TRUE(changed);
  EXPECT_EQ(rgbAt(*frames[*changed].pixels, 50, 50), 0xaabbccu);
}

// A consumer that falls behind: the next frame counts the ticks that found
// no room, but only those that had a new picture to lose, and says why: the
// consumer left its queue full, or it held on to every picture the stream
// has.
TEST_F(DisplayCapture, theNextFrameCountsTheChangedPicturesSkippedWhileTheConsumerFellBehind) {
  REQUIRE_TEST_SERVICE("xvfb");
  const xcb_window_t inside = x.createWindow(QRect(820, 620, 100, 100), 0x112233);
  CaptureConfiguration configuration = nativeConfiguration(QRect(800, 600, 200, 200));
  configuration.minimumFrameInterval = 1.0 / 20;
  configuration.queueDepth = 2;
  // why names the counter this kind of lag must raise, never the one it must leave at zero.
  struct Case {
    const char* consumer;
    bool blocksItsQueue;
    uint32_t SkippedPictures::*why;
    uint32_t SkippedPictures::*never;
  };
  for (const Case& behind : {Case{"blocks its queue", true, &SkippedPictures::queueFull, &SkippedPictures::noBuffer},
                             Case{"keeps the pictures", false, &SkippedPictures::noBuffer, &SkippedPictures::queueFull}}) {
    SCOPED_TRACE(behind.consumer);
    FrameRecorder recorder;
    std::atomic<bool> holding = false;
    std::vector<PixelBufferRef> held;  // capture queue only
    const auto stream = service.createStream(
        filter, configuration, captureQueue,
        [&, record = recorder.frameHandler()](const VideoFrame& frame) {
          if (holding) held.push_back(frame.pixels);
          record(frame);
        },
        recorder.stopHandler());
    QString error;
    ASSERT_TRUE(stream->start(error)) << error.toStdString();
    ASSERT_TRUE(recorder.waitForFrames(2));
    // Falls behind while `meanwhile` runs.
    const auto fallBehind = [&](const std::function<void()>& meanwhile) {
      if (behind.blocksItsQueue) {
        std::promise<void> release;
        captureQueue.async([blocked = release.get_future().share()] { blocked.wait(); });
        meanwhile();
        release.set_value();
      } else {
        holding = true;
        meanwhile();
        holding = false;
        captureQueue.sync([&] { held.clear(); });
      }
      const size_t before = recorder.frames().size();
      return recorder.waitForFrames(before + 4);
    };
    // Sums each counter of droppedBefore over the frames from index first to the end.
    const auto droppedSince = [&](size_t first) {
      const std::vector<VideoFrame> frames = recorder.frames();
      SkippedPictures dropped;
      for (size_t i = first; i < frames.size(); ++i) {
        dropped.late += frames[i].droppedBefore.late;
        dropped.queueFull += frames[i].droppedBefore.queueFull;
        dropped.noBuffer += frames[i].droppedBefore.noBuffer;
      }
      return dropped;
    };

    size_t first = recorder.frames().size();
    // 600 ms at 20 frames per second is about 12 ticks with nothing new, so nothing may count as
    // skipped.
    ASSERT_TRUE(fallBehind([] { std::this_thread::sleep_for(600ms); }));
    EXPECT_EQ(droppedSince(first).total(), 0u) << "a still screen lost pictures";

    first = recorder.frames().size();
    ASSERT_TRUE(fallBehind([&] {
      // One change every 50 ms, matching the 20 fps tick, gives 16 new pictures; the last,
      // 0x112233 + 0xa0a0a0 = 0xb1c2d3, carries no channel over.
      for (uint32_t step = 1; step <= 16; ++step) {
        x.setColour(inside, 0x112233 + step * 0x0a0a0a);
        std::this_thread::sleep_for(50ms);
      }
    }));
    // Sixteen ticks with a new picture each; the queue or the free pictures
    // take a few of them.
    const SkippedPictures dropped = droppedSince(first);
    // Of the 16, the queue of depth 2 or the few free pictures take some, so at least 6 must be
    // counted under why.
    EXPECT_GE(dropped.*behind.why, 6u);
    EXPECT_EQ(dropped.*behind.never, 0u);
    EXPECT_LE(dropped.total(), 16u);
    // Stopped here so that no handler reaches this pass's recorder or held once the next case
    // starts.
    stream->stop();
  }
}

TEST_F(DisplayCapture, showsThePointerOnlyWhenAsked) {
  REQUIRE_TEST_SERVICE("xvfb");
  constexpr uint32_t green = 0x00aa00;
  x.createWindow(QRect(600, 600, 200, 200), green);
  // Hotspot at (100, 100) in the picture of the rect (600, 600, 200, 200).
  x.warpPointer(700, 700);
  CaptureConfiguration configuration = nativeConfiguration(QRect(600, 600, 200, 200));
  QString error;

  // Taken before showsCursor is set; the check below expects it all green.
  const PixelBufferRef without = service.captureImage(filter, configuration, error);
  configuration.showsCursor = true;
  const PixelBufferRef with = service.captureImage(filter, configuration, error);

  ASSERT_TRUE(without && with) << error.toStdString();
  EXPECT_TRUE(isFilledWith(*without, QRect(0, 0, 200, 200), green));
  // The pointer's picture lies around its hotspot at (100, 100).
  const QRect nearPointer(100 - 24, 100 - 24, 48, 48);
  EXPECT_GT(countOtherThan(*with, nearPointer, green), 20);
  // Every non-green pixel lies inside that 48 x 48 box.
  EXPECT_EQ(countOtherThan(*with, QRect(0, 0, 200, 200), green), countOtherThan(*with, nearPointer, green));
}

TEST_F(DisplayCapture, aMovingPointerMakesACompleteFrame) {
  REQUIRE_TEST_SERVICE("xvfb");
  x.createWindow(QRect(600, 600, 200, 200), 0x0000aa);
  // At (50, 50) in the picture; the move below goes to (150, 150).
  x.warpPointer(650, 650);
  CaptureConfiguration configuration = nativeConfiguration(QRect(600, 600, 200, 200));
  configuration.showsCursor = true;
  FrameRecorder recorder;
  const auto stream = recorder.startStream(service, filter, configuration, captureQueue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(3));

  x.warpPointer(750, 750);
  const size_t afterMove = recorder.frames().size();
  const std::optional<size_t> moved = recorder.waitForCompleteFrame(afterMove);

  const std::vector<VideoFrame> frames = recorder.frames();
  // With nothing changing, the frames after the first are idle.
  EXPECT_EQ(frames[1].status, VideoFrame::Status::idle);
  EXPECT_EQ(frames[2].status, VideoFrame::Status::idle);
  ASSERT_TRUE(moved);
  // The old box around (50, 50), 26 to 74 each way, is plain blue again, while the new box around
  // (150, 150) shows the pointer.
  EXPECT_TRUE(isFilledWith(*frames[*moved].pixels, QRect(26, 26, 48, 48), 0x0000aa));
  EXPECT_GT(countOtherThan(*frames[*moved].pixels, QRect(126, 126, 48, 48), 0x0000aa), 20);
}

// The pointer's shape and place are asked for only when the server tells of
// a move: a mouse's move must show in the next frames, long before the
// occasional check that catches warps.
TEST_F(DisplayCapture, aMouseMoveShowsInTheNextFrames) {
  REQUIRE_TEST_SERVICE("xvfb");
  x.createWindow(QRect(600, 600, 200, 200), 0x0000aa);
  x.movePointer(650, 650);
  CaptureConfiguration configuration = nativeConfiguration(QRect(600, 600, 200, 200));
  configuration.showsCursor = true;
  // A tick every 10 ms.
  configuration.minimumFrameInterval = 1.0 / 100;
  FrameRecorder recorder;
  const auto stream = recorder.startStream(service, filter, configuration, captureQueue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(3));

  x.movePointer(750, 750);
  // The server has sent the move by now: a tick that reads its events after
  // this shows it, and a frame stamped after it comes from such a tick or
  // from the one before it.
  const MediaTime moved = MediaTime::hostTimeNow();
  const auto stampedAfterMove = [&](const std::vector<VideoFrame>& frames) {
    return static_cast<size_t>(std::count_if(frames.begin(), frames.end(), [&](const VideoFrame& f) {
      return f.presentationTime > moved;
    }));
  };
  // Waits one frame more at a time until two frames are stamped after moved.
  for (size_t wanted = recorder.frames().size() + 1; stampedAfterMove(recorder.frames()) < 2; ++wanted) {
    ASSERT_TRUE(recorder.waitForFrames(wanted));
  }

  const std::vector<VideoFrame> frames = recorder.frames();
  const auto firstAfter = std::find_if(frames.begin(), frames.end(), [&](const VideoFrame& f) {
    return f.presentationTime > moved;
  });
  // Presentation times rise, so frames stamped after moved form the tail and firstAfter + 2 stays
  // within it; one of those two must be complete and show the pointer around (150, 150).
  const bool shown = std::any_of(firstAfter, firstAfter + 2, [](const VideoFrame& f) {
    return f.status == VideoFrame::Status::complete &&
           countOtherThan(*f.pixels, QRect(126, 126, 48, 48), 0x0000aa) > 20;
  });
  EXPECT_TRUE(shown);
}

TEST_F(DisplayCapture, followsTheDisplayWhenRandrResizesIt) {
  REQUIRE_TEST_SERVICE("xvfb");
  // 640 x 360 halves 1280 x 720, so the window maps to (50, 50, 100, 100).
  x.setScreenSize(1280, 720);
  x.createWindow(QRect(100, 100, 200, 200), 0x993300);
  CaptureConfiguration configuration;
  configuration.width = 640;
  configuration.height = 360;
  configuration.showsCursor = false;
  configuration.minimumFrameInterval = 1.0 / 20;
  FrameRecorder recorder;
  const auto stream = recorder.startStream(service, filter, configuration, captureQueue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(1));

  // Larger than when the stream started: the grab needs more memory.
  x.setScreenSize(1920, 1080);
  // At half size before, a third after. A frame or two grabbed as the
  // change was under way may come between.
  const std::optional<size_t> grown = recorder.waitForCompleteFrame(1, [](const PixelBuffer& frame) {
    // At a third the window covers about 33 to 100 each way: (35, 35, 64, 64) lies inside and x
    // 105 lies past its right edge.
    return isFilledWith(frame, QRect(35, 35, 64, 64), 0x993300, scalingTolerance) && rgbAt(frame, 105, 67) == black;
  });

  ASSERT_TRUE(grown);
  // Smaller again: the old rectangle no longer fits on the root.
  x.setScreenSize(1280, 720);
  const auto atHalfSize = [](const PixelBuffer& frame) {
    // The half-size window (50, 50, 100, 100) less a pixel of scaled edge on each side.
    return isFilledWith(frame, QRect(51, 51, 98, 98), 0x993300, scalingTolerance);
  };
  // Searched only after the grown frame, so a half-size frame from before the growth cannot count.
  const std::optional<size_t> shrunk = recorder.waitForCompleteFrame(*grown + 1, atHalfSize);

  EXPECT_TRUE(atHalfSize(*recorder.frames()[0].pixels));
  EXPECT_TRUE(shrunk);
  // The stream ran through both resizes without stopping.
  EXPECT_TRUE(recorder.stopReasons().empty());
}

TEST_F(DisplayCapture, noFrameHandlerRunsAfterStopReturns) {
  REQUIRE_TEST_SERVICE("xvfb");
  CaptureConfiguration configuration = nativeConfiguration(QRect(0, 0, 64, 64));
  // At 200 frames per second against a 10 ms handler, posts pile up faster than they run.
  configuration.minimumFrameInterval = 1.0 / 200;
  std::atomic<bool> stopped = false;
  std::atomic<int> framesAfterStop = 0;
  std::atomic<int> frames = 0;
  SerialQueue queue("display capture test");
  const auto stream = service.createStream(
      filter, configuration, queue,
      [&](const VideoFrame&) {
        ++frames;
        // Slower than the frames come, so that posts pile up in the queue.
        std::this_thread::sleep_for(10ms);
        if (stopped) ++framesAfterStop;
      },
      [](const QString&) {});
  QString error;
  ASSERT_TRUE(stream->start(error)) << error.toStdString();
  std::this_thread::sleep_for(150ms);

  // stopped is set only after stop returns: a handler still queued, or still sleeping when stop
  // returned, would count, so stop must drop pending posts and not return while one runs.
  stream->stop();
  stopped = true;
  // Time for any stray post to run.
  std::this_thread::sleep_for(100ms);

  // More than three handled frames shows the queue really was busy.
  EXPECT_GT(frames.load(), 3);
  EXPECT_EQ(framesAfterStop.load(), 0) << frames.load();
}

TEST_F(DisplayCapture, startFailsForADisplayThatDoesNotExist) {
  REQUIRE_TEST_SERVICE("xvfb");
  // Overwrites the found display with one that does not exist.
  filter.displayID = 0x7fff0001;
  SerialQueue queue("display capture test");
  // No handlers: start is expected to fail before any frame.
  const auto stream = service.createStream(filter, CaptureConfiguration{}, queue, {}, {});
  QString error;

  EXPECT_FALSE(stream->start(error));
  // The error is the text CaptureTexts gives for a missing display.
  EXPECT_EQ(error, CaptureTexts::displayMissing());
}

}  // namespace
