#include "CaptureTestSupport.h"
#include "IsolatedEnvironment.h"
#include "TestDisplay.h"

#include "core/SerialQueue.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t red = 0xcc2020;
constexpr uint32_t blue = 0x2020cc;
constexpr uint32_t green = 0x20cc20;

// A red window with two windows on top: a blue one, left out, that also
// reaches past the red one onto the bare root; and above that a green one,
// kept, that covers part of the blue one.
struct ExclusionCapture : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_TRUE(x.isConnected());
    const std::optional<uint32_t> display = firstDisplayID(service);
    ASSERT_TRUE(display);
    filter.displayID = *display;
    x.createWindow(QRect(300, 300, 400, 300), red);
    excluded = x.createWindow(QRect(400, 350, 400, 150), blue);
    x.createWindow(QRect(350, 420, 100, 100), green);
    filter.excludedWindows = {excluded};
  }

  // The picture of the root's (250, 250, 600, 450) at its own size: the red
  // window lies at (50, 50, 400, 300) in it, the blue at (150, 100, 400, 150),
  // the green at (100, 170, 100, 100).
  static CaptureConfiguration configuration() { return nativeConfiguration(QRect(250, 250, 600, 450)); }

  static void expectTheExcludedWindowLeftOut(const PixelBuffer& picture) {
    // Where the blue window covers the red one: red.
    EXPECT_TRUE(isFilledWith(picture, QRect(200, 100, 250, 150), red));
    // Where it covers the bare root: black.
    EXPECT_TRUE(isFilledWith(picture, QRect(450, 100, 100, 150), black));
    // The green window above it is kept, also where it lies over the blue one.
    EXPECT_TRUE(isFilledWith(picture, QRect(100, 170, 100, 100), green));
    EXPECT_EQ(countOtherThan(picture, QRect(0, 0, 600, 450), blue), 600 * 450);
  }

  TestDisplay x;
  XcbScreenCaptureService service;
  CaptureFilter filter;
  xcb_window_t excluded = XCB_NONE;
};

TEST_F(ExclusionCapture, aStreamLeavesTheExcludedWindowOutAndShowsWhatItCovers) {
  REQUIRE_TEST_SERVICE("xvfb");
  FrameRecorder recorder;
  SerialQueue queue("exclusion capture test");
  const auto stream = recorder.startStream(service, filter, configuration(), queue);
  ASSERT_TRUE(stream);

  ASSERT_TRUE(recorder.waitForFrames(1));
  expectTheExcludedWindowLeftOut(*recorder.frames().front().pixels);
}

TEST_F(ExclusionCapture, aScreenshotLeavesTheExcludedWindowOut) {
  REQUIRE_TEST_SERVICE("xvfb");
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration(), error);

  ASSERT_TRUE(image) << error.toStdString();
  expectTheExcludedWindowLeftOut(*image);
}

TEST_F(ExclusionCapture, withoutExclusionTheWindowShows) {
  REQUIRE_TEST_SERVICE("xvfb");
  filter.excludedWindows.clear();
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration(), error);

  ASSERT_TRUE(image) << error.toStdString();
  EXPECT_TRUE(isFilledWith(*image, QRect(200, 100, 350, 150), blue));
  EXPECT_TRUE(isFilledWith(*image, QRect(100, 170, 100, 100), green));
}

TEST_F(ExclusionCapture, whereTheExcludedWindowCoversTheRootTheWallpaperShows) {
  REQUIRE_TEST_SERVICE("xvfb");
  constexpr uint32_t wallpaper = 0x808010;
  x.setWallpaper(wallpaper);
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration(), error);

  ASSERT_TRUE(image) << error.toStdString();
  EXPECT_TRUE(isFilledWith(*image, QRect(450, 100, 100, 150), wallpaper));
  EXPECT_TRUE(isFilledWith(*image, QRect(200, 100, 250, 150), red));
}

TEST_F(ExclusionCapture, anExcludedWindowThatMovesAwayUncoversTheScreen) {
  REQUIRE_TEST_SERVICE("xvfb");
  FrameRecorder recorder;
  SerialQueue queue("exclusion capture test");
  const auto stream = recorder.startStream(service, filter, configuration(), queue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(1));

  x.unmap(excluded);
  const size_t afterUnmap = recorder.frames().size();
  const std::optional<size_t> changed = recorder.waitForCompleteFrame(afterUnmap);

  ASSERT_TRUE(changed);
  const PixelBuffer& picture = *recorder.frames()[*changed].pixels;
  EXPECT_TRUE(isFilledWith(picture, QRect(200, 100, 250, 150), red));
  EXPECT_TRUE(isFilledWith(picture, QRect(100, 170, 100, 100), green));
}

}  // namespace

// Windows that become ours while the stream runs are left out of it from the
// next change on, except those the stream keeps (the annotation canvases).
TEST_F(ExclusionCapture, windowsRegisteredAsOursDuringTheStreamAreLeftOutUnlessKept) {
  REQUIRE_TEST_SERVICE("xvfb");
  constexpr uint32_t magenta = 0xdd20dd;
  const xcb_window_t canvas = x.createWindow(QRect(600, 600, 100, 80), 0xdddd20);
  filter.excludedWindows.clear();
  filter.excludesOwnWindows = true;
  filter.keptOwnWindows = {canvas};
  FrameRecorder recorder;
  SerialQueue queue("exclusion capture test");
  const auto stream = recorder.startStream(service, filter, configuration(), queue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(1));

  OwnWindowRegistry::shared().add(excluded);
  OwnWindowRegistry::shared().add(canvas);
  x.setColour(canvas, magenta);  // a change, so the next frame is a new picture
  const std::optional<size_t> changed = recorder.waitForCompleteFrame(recorder.frames().size());
  OwnWindowRegistry::shared().remove(excluded);
  OwnWindowRegistry::shared().remove(canvas);

  ASSERT_TRUE(changed);
  const PixelBuffer& picture = *recorder.frames()[*changed].pixels;
  EXPECT_EQ(countOtherThan(picture, QRect(0, 0, 600, 450), blue), 600 * 450);
  EXPECT_TRUE(isFilledWith(picture, QRect(350, 350, 100, 80), magenta));
}
