/*
 * Checks the camera back ends against fixed inputs: the test-pattern camera's frames and device
 * list, a V4L2 camera given an empty folder, and V4L2 node classification from hand-filled
 * capability structs. Frames go through a shared FrameCollector, which the camera calls on its own
 * thread while the test thread blocks in waitFor until enough frames have arrived.
 */
#include "TestPatternColours.h"
#include "platform/camera/ffmpeg/TestPatternCamera.h"
#include "platform/camera/v4l2/V4l2Camera.h"
#include "platform/camera/v4l2/V4l2Devices.h"

#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

namespace {

using namespace TestPatternColours;

// Collects the frames a camera delivers, on the camera's thread.
class FrameCollector final : public CameraFrameReceiver {
 public:
  // Runs on the camera's thread, and the lock keeps this push from overlapping a copy in waitFor.
  // notify_all wakes a test that is waiting for the count.
  void cameraDidOutput(const QImage& frame) override {
    std::lock_guard lock(mutex_);
    frames_.push_back(frame);
    arrived_.notify_all();
  }
  std::vector<QImage> waitFor(size_t count) {
    std::unique_lock lock(mutex_);
    // Waits at most ten seconds. On timeout it returns whatever arrived, possibly fewer than
    // count, so callers assert the size themselves.
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return frames_.size() >= count; });
    // The copy is taken under the lock, so frames that arrive later leave the returned vector
    // untouched.
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<QImage> frames_;
};

TEST(TestPatternCameraTest, deliversOpaque640By480BarsRedOnTheLeftCyanOnTheRight) {
  TestPatternCamera camera;
  auto collector = std::make_shared<FrameCollector>();
  ASSERT_TRUE(camera.start(std::nullopt, collector));
  EXPECT_TRUE(camera.isRunning());
  const auto frames = collector->waitFor(3);
  camera.stop();
  EXPECT_FALSE(camera.isRunning());

  ASSERT_GE(frames.size(), 3u);
  for (const QImage& frame : frames) {
    EXPECT_EQ(frame.size(), QSize(640, 480));
    EXPECT_EQ(frame.format(), QImage::Format_RGB32);
    // Samples columns 10 to 89 and 570 to 629, inside the outermost bars and away from the image's
    // side edges.
    EXPECT_TRUE(mostlyNear(frame, QRect(10, 0, 80, 480), red));
    EXPECT_TRUE(mostlyNear(frame, QRect(570, 0, 60, 480), cyan));
  }
}

TEST(TestPatternCameraTest, offersOneDeviceAndRefusesOthers) {
  TestPatternCamera camera;
  const auto devices = camera.captureDevices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_TRUE(camera.canAccess());
  auto collector = std::make_shared<FrameCollector>();
  // An id other than the offered device's is refused and leaves the camera stopped, while the
  // offered id below starts it.
  EXPECT_FALSE(camera.start("/dev/video0", collector));
  EXPECT_FALSE(camera.isRunning());
  EXPECT_TRUE(camera.start(devices.front().id, collector));
  camera.stop();
}

TEST(V4l2CameraTest, withoutAnyCameraReportsThatNothingRuns) {
  QTemporaryDir noCameras;
  // Given an empty folder to look for device nodes in, so no camera is found whatever the machine
  // has.
  V4l2Camera camera(noCameras.path().toStdString());
  auto collector = std::make_shared<FrameCollector>();
  EXPECT_TRUE(camera.captureDevices().empty());
  EXPECT_FALSE(camera.canAccess());
  EXPECT_FALSE(camera.start(std::nullopt, collector));
  EXPECT_FALSE(camera.isRunning());
  // stop on a camera that never started must also pass without failing.
  camera.stop();
}

TEST(V4l2DevicesTest, listsOnlyNodesThatAnswerAsCaptureDevices) {
  QTemporaryDir folder;
  // Plain files, some named like video nodes and some not: none answers as a capture device, so
  // the list stays empty.
  for (const char* name : {"video0", "video1", "videoX", "other"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A character device that is no video device.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("video2"))));
  EXPECT_TRUE(V4l2Devices::captureDevices(folder.path().toStdString()).empty());
}

TEST(V4l2DevicesTest, aNodeCountsByWhatItCanDoItself) {
  // V4L2 gives the whole device's abilities in capabilities and, when V4L2_CAP_DEVICE_CAPS is set,
  // the opened node's own in device_caps. The expected results require the node's own caps to
  // decide, with a fallback to capabilities when that flag is missing.
  const struct {
    const char* what;
    uint32_t capabilities;
    uint32_t deviceCaps;
    bool capture;
  } cases[] = {
      {"camera node", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS,
       V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING, true},
      {"the same camera's metadata node", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS,
       V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING, false},
      {"old driver without node caps", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING, 0, true},
      {"output device", V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_DEVICE_CAPS, V4L2_CAP_VIDEO_OUTPUT, false},
  };
  for (const auto& c : cases) {
    // Zero-initialised, so only the two capability fields carry test values.
    v4l2_capability capability{};
    capability.capabilities = c.capabilities;
    capability.device_caps = c.deviceCaps;
    EXPECT_EQ(V4l2Devices::isCaptureNode(capability), c.capture) << c.what;
  }
}

}  // namespace
