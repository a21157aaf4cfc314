/*
 * Runs the test-pattern camera through the capture manager. It checks that the newest image is
 * mirrored left to right, that stopping clears it, and that the frame compositor paints the
 * mirrored picture into a round inset on a grey frame. The inset's sample points come from
 * WebcamInset's own diameter and centre, so they follow any change to its layout.
 */
#include "EventLoopWait.h"
#include "TestPatternColours.h"
#include "capture/compositor/VideoFrameCompositor.h"
#include "capture/compositor/WebcamInset.h"
#include "capture/webcam/WebcamCaptureManager.h"
#include "platform/camera/ffmpeg/TestPatternCamera.h"

namespace {

using namespace TestPatternColours;

// An opaque grey that tells untouched frame pixels apart from the inset.
constexpr QRgb screenGrey = 0xff505050;

// The test camera through the manager: its picture must be a mirror view.
class WebcamPipelineTest : public ::testing::Test {
 protected:
  WebcamCaptureManager manager{std::make_unique<TestPatternCamera>()};

  QImage runningCameraImage() {
    manager.start();
    // On timeout this returns a null image, which the tests check with isNull.
    if (!spinUntil([&] { return manager.latestCameraImage().has_value(); }, cameraLimit)) return {};
    return *manager.latestCameraImage();
  }
};

TEST_F(WebcamPipelineTest, theNewestCameraImageIsMirrored) {
  const QImage image = runningCameraImage();
  ASSERT_FALSE(image.isNull()) << "no camera picture arrived";
  EXPECT_TRUE(manager.isRunning());
  EXPECT_EQ(image.size(), QSize(640, 480));
  // Cyan now fills the left columns and red the right ones, the reverse of the raw test-pattern
  // camera's frames.
  EXPECT_TRUE(mostlyNear(image, QRect(10, 0, 60, 480), cyan));
  EXPECT_TRUE(mostlyNear(image, QRect(550, 0, 80, 480), red));

  manager.stop();
  // Stopping may finish after stop returns, hence the wait.
  ASSERT_TRUE(spinUntil([&] { return !manager.isRunning(); }, cameraLimit));
  // Once stopped, no picture from the last run remains available.
  EXPECT_FALSE(manager.latestCameraImage());
}

TEST_F(WebcamPipelineTest, theComposedInsetShowsTheMirroredPicture) {
  const QImage image = runningCameraImage();
  ASSERT_FALSE(image.isNull()) << "no camera picture arrived";
  const int width = 1280;
  const int height = 720;
  auto source = std::make_shared<PixelBuffer>(width, height);
  // Wraps the buffer's memory, with its own row stride, in a QImage so the fill writes straight
  // into the source frame.
  QImage(source->data(), width, height, source->bytesPerRow(), QImage::Format_RGB32).fill(screenGrey);
  CompositionOptions options;
  options.webcamImage = image;
  options.webcamCorner = WebcamCorner::bottomRight;
  options.webcamSizeFraction = 0.32;

  VideoFrameCompositor compositor;
  const PixelBufferRef composed = compositor.processFrameIfNeeded(source, options);
  ASSERT_TRUE(composed);
  // Views the composed buffer in place with its stride, without copying it.
  const QImage picture(composed->data(), width, height, composed->bytesPerRow(), QImage::Format_RGB32);

  // The inset shows the middle square of the camera picture (columns 80 to
  // 560): 0.6 of the radius left of the centre lies on the mirrored magenta
  // bar, as far right on the mirrored green one.
  const double diameter = WebcamInset::diameter(width, height, options.webcamSizeFraction);
  const QPointF centre = WebcamInset::centre(width, height, diameter, options.webcamCorner);
  // With a diameter of 200, for example, the offset is static_cast<int>(0.6 × 200 / 2) = 60 pixels
  // each side of the centre.
  const int offset = static_cast<int>(0.6 * diameter / 2);
  const QPoint leftPoint(static_cast<int>(centre.x()) - offset, static_cast<int>(centre.y()));
  const QPoint rightPoint(static_cast<int>(centre.x()) + offset, static_cast<int>(centre.y()));
  // Each sample is a 12 by 40 patch centred on its point.
  EXPECT_TRUE(mostlyNear(picture, QRect(leftPoint - QPoint(6, 20), QSize(12, 40)), magenta));
  EXPECT_TRUE(mostlyNear(picture, QRect(rightPoint - QPoint(6, 20), QSize(12, 40)), green));
  // The top-left corner lies far from a bottomRight inset and must keep the source's grey.
  EXPECT_EQ(picture.pixel(10, 10), screenGrey);
}

}  // namespace
