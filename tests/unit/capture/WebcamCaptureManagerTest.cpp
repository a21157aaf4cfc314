#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "capture/webcam/WebcamCaptureManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr QRgb left = 0xffd02020;
constexpr QRgb right = 0xff2040e0;

// A camera picture whose left and right halves differ.
QImage halvesFrame(QRgb leftColour, QRgb rightColour) {
  QImage frame(640, 480, QImage::Format_RGB32);
  frame.fill(rightColour);
  for (int y = 0; y < frame.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
    std::fill(row, row + frame.width() / 2, leftColour);
  }
  return frame;
}

// A generous deadline, which only a broken manager reaches.
constexpr std::chrono::seconds managerLimit{5};

class WebcamCaptureManagerTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeCamera::State> camera = std::make_shared<FakeCamera::State>();
  std::unique_ptr<WebcamCaptureManager> manager =
      std::make_unique<WebcamCaptureManager>(std::make_unique<FakeCamera>(camera));

  // Returns once everything queued on the session queue so far has run: the
  // access check runs behind it and answers on the main thread.
  void settle() {
    bool answered = false;
    manager->requestCameraAccessIfNeeded([&answered](bool) { answered = true; });
    ASSERT_TRUE(spinUntil([&] { return answered; }, managerLimit));
  }
};

TEST_F(WebcamCaptureManagerTest, startingTwiceOpensTheCameraOnce) {
  manager->start();
  manager->start();
  settle();
  EXPECT_EQ(camera->starts, 1);
  EXPECT_TRUE(manager->isRunning());
}

TEST_F(WebcamCaptureManagerTest, withoutACameraStartLeavesItNotRunning) {
  camera->available = false;
  manager->start();
  settle();
  EXPECT_FALSE(manager->isRunning());
  EXPECT_FALSE(manager->latestCameraImage());
}

TEST_F(WebcamCaptureManagerTest, keepsTheNewestFrameMirroredLeftToRight) {
  manager->start();
  settle();
  camera->deliver(halvesFrame(0xff000000, 0xffffffff));
  camera->deliver(halvesFrame(left, right));
  ASSERT_TRUE(spinUntil(
      [&] {
        const auto image = manager->latestCameraImage();
        return image && image->pixel(0, 0) != 0xffffffff;
      },
      managerLimit));
  const QImage image = *manager->latestCameraImage();
  EXPECT_EQ(image.size(), QSize(640, 480));
  EXPECT_EQ(image.pixel(0, 240), right);
  EXPECT_EQ(image.pixel(319, 240), right);
  EXPECT_EQ(image.pixel(320, 240), left);
  EXPECT_EQ(image.pixel(639, 240), left);
}

TEST_F(WebcamCaptureManagerTest, stopDropsTheImageAndALateFrameNeverShowsUp) {
  manager->start();
  settle();
  camera->deliver(halvesFrame(left, right));
  ASSERT_TRUE(spinUntil([&] { return manager->latestCameraImage().has_value(); }, managerLimit));

  manager->stop();
  settle();
  EXPECT_FALSE(manager->latestCameraImage());
  EXPECT_FALSE(manager->isRunning());
  EXPECT_FALSE(camera->running);

  // A frame the camera was still delivering when it stopped, then the first
  // frame of the next session: only the latter may be shown.
  camera->deliver(halvesFrame(0xff000000, 0xff000000));
  manager->start();
  settle();
  camera->deliver(halvesFrame(left, right));
  ASSERT_TRUE(spinUntil([&] { return manager->latestCameraImage().has_value(); }, managerLimit));
  EXPECT_EQ(manager->latestCameraImage()->pixel(0, 0), right);
}

TEST_F(WebcamCaptureManagerTest, aStartQueuedWhenTheManagerGoesAwayDoesNothing) {
  manager->start();
  settle();
  ASSERT_EQ(camera->starts, 1);
  // The session queue is held inside a stop while a start waits behind it.
  camera->holdNextStop = true;
  manager->stop();
  camera->waitUntilStopHeld();
  manager->start();

  std::thread owner([this] { manager.reset(); });
  // The camera's receiver goes with the manager, before the queue finishes.
  while (!camera->receiverGone()) std::this_thread::yield();
  camera->releaseStop();
  owner.join();

  EXPECT_EQ(camera->starts, 1);
  EXPECT_FALSE(camera->running);
}

TEST_F(WebcamCaptureManagerTest, cameraAccessIsWhetherTheCameraCanBeOpened) {
  for (const bool available : {true, false}) {
    camera->available = available;
    std::optional<bool> granted;
    manager->requestCameraAccessIfNeeded([&granted](bool answer) { granted = answer; });
    ASSERT_TRUE(spinUntil([&] { return granted.has_value(); }, managerLimit));
    EXPECT_EQ(*granted, available);
  }
}

}  // namespace
