/*
 * Checks window capture on the Xvfb test display for a 300x200 orange window lying wholly under a
 * larger grey one. A stream and a single image must still show orange, and a window that draws on
 * its own is given time to repaint. A resize must be fitted into the fixed 300x200 frame with
 * black bars. Closing or unmapping the window ends the stream with one reason in the interface
 * language, and starting on a hidden or gone window fails. The fixture restores the interface
 * language after each test, and TestDisplay removes the windows.
 */
#include "CaptureTestSupport.h"
#include "IsolatedEnvironment.h"
#include "PaintingWindow.h"
#include "TestDisplay.h"

#include "core/Localization.h"
#include "core/SerialQueue.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t orange = 0xee8800;

struct WindowCapture : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_TRUE(x.isConnected());
    // Made first, so the grey window created next is stacked over it.
    recorded = x.createWindow(QRect(200, 200, 300, 200), orange);
    // Covers the recorded window completely.
    x.createWindow(QRect(150, 150, 400, 300), 0x333333);
    filter.kind = CaptureFilter::Kind::window;
    filter.windowID = recorded;
    configuration.width = 300;
    configuration.height = 200;
    configuration.showsCursor = false;
    // At most 20 frames per second.
    configuration.minimumFrameInterval = 1.0 / 20;
  }
  void TearDown() override { L10n::setCurrent(languageBefore); }

  // Read when the fixture is built, before SetUp or any test changes the language.
  const AppLanguage languageBefore = L10n::current();
  TestDisplay x;
  XcbScreenCaptureService service;
  CaptureFilter filter;
  CaptureConfiguration configuration;
  xcb_window_t recorded = XCB_NONE;
};

TEST_F(WindowCapture, aCoveredWindowGivesItsOwnPicture) {
  REQUIRE_TEST_SERVICE("xvfb");
  FrameRecorder recorder;
  SerialQueue queue("window capture test");
  const auto stream = recorder.startStream(service, filter, configuration, queue);
  ASSERT_TRUE(stream);

  // Waits for two frames but checks only the first.
  ASSERT_TRUE(recorder.waitForFrames(2));
  const VideoFrame first = recorder.frames().front();
  EXPECT_EQ(first.status, VideoFrame::Status::complete);
  ASSERT_EQ(first.pixels->width(), 300);
  ASSERT_EQ(first.pixels->height(), 200);
  // Orange although grey covers it on screen: the picture must be the window's own content.
  EXPECT_TRUE(isFilledWith(*first.pixels, QRect(0, 0, 300, 200), orange));
}

TEST_F(WindowCapture, aScreenshotOfACoveredWindowGivesItsOwnPicture) {
  REQUIRE_TEST_SERVICE("xvfb");
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration, error);

  ASSERT_TRUE(image) << error.toStdString();
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 0, 300, 200), orange));
}

TEST_F(WindowCapture, aCoveredWindowThatPaintsItselfIsGivenTimeToRepaint) {
  REQUIRE_TEST_SERVICE("xvfb");
  constexpr uint32_t olive = 0x808000;
  PaintingWindow painting(QRect(700, 200, 300, 200), olive);
  // Grey covers the painting window as well, 50 pixels wider on each side.
  x.createWindow(QRect(650, 150, 400, 300), 0x333333);
  filter.windowID = painting.id();
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration, error);

  ASSERT_TRUE(image) << error.toStdString();
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 0, 300, 200), olive));
}

TEST_F(WindowCapture, aResizedWindowIsFollowed) {
  REQUIRE_TEST_SERVICE("xvfb");
  FrameRecorder recorder;
  SerialQueue queue("window capture test");
  const auto stream = recorder.startStream(service, filter, configuration, queue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(1));

  x.resize(recorded, 200, 200);
  // Waits for a complete frame after those counted so far, i.e. one made after the resize.
  const std::optional<size_t> resized = recorder.waitForCompleteFrame(recorder.frames().size());

  ASSERT_TRUE(resized);
  const PixelBuffer& picture = *recorder.frames()[*resized].pixels;
  // Square now: it fits as 200 x 200 between bars of 50 columns.
  EXPECT_TRUE(isFilledWith(picture, QRect(0, 0, 50, 200), black));
  EXPECT_TRUE(isFilledWith(picture, QRect(50, 0, 200, 200), orange));
  EXPECT_TRUE(isFilledWith(picture, QRect(250, 0, 50, 200), black));
  // A resize must not stop the stream.
  EXPECT_TRUE(recorder.stopReasons().empty());
}

TEST_F(WindowCapture, closingTheWindowEndsTheStreamOnce) {
  REQUIRE_TEST_SERVICE("xvfb");
  FrameRecorder recorder;
  SerialQueue queue("window capture test");
  const auto stream = recorder.startStream(service, filter, configuration, queue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(1));

  // The reason reaches a notice as it is: in the interface language.
  L10n::setCurrent(AppLanguage::ko);
  x.destroy(recorded);

  ASSERT_TRUE(recorder.waitForStop());
  // The two waits give a late frame or a second stop reason time to show; the frame count taken
  // between them must not grow.
  std::this_thread::sleep_for(150ms);
  const size_t framesAtStop = recorder.frames().size();
  std::this_thread::sleep_for(150ms);
  ASSERT_EQ(recorder.stopReasons().size(), 1u);
  EXPECT_EQ(recorder.stopReasons()[0], u"녹화하던 창이 닫혔습니다."_s);
  EXPECT_EQ(recorder.frames().size(), framesAtStop);
}

TEST_F(WindowCapture, unmappingTheWindowEndsTheStream) {
  REQUIRE_TEST_SERVICE("xvfb");
  FrameRecorder recorder;
  SerialQueue queue("window capture test");
  const auto stream = recorder.startStream(service, filter, configuration, queue);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(recorder.waitForFrames(1));

  L10n::setCurrent(AppLanguage::en);
  x.unmap(recorded);

  ASSERT_TRUE(recorder.waitForStop());
  EXPECT_EQ(recorder.stopReasons()[0], u"The recorded window was closed."_s);
}

TEST_F(WindowCapture, startFailsForAWindowThatIsGoneOrNotOnScreen) {
  REQUIRE_TEST_SERVICE("xvfb");
  SerialQueue queue("window capture test");
  x.unmap(recorded);
  L10n::setCurrent(AppLanguage::en);
  QString error;
  // With empty callbacks, start reports the failure through error.
  EXPECT_FALSE(service.createStream(filter, configuration, queue, {}, {})->start(error));
  EXPECT_EQ(error, u"The window to record is not on screen (minimised, or on another workspace)."_s);

  // Once destroyed, the error changes from "not on screen" to "gone", here in Korean.
  x.destroy(recorded);
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_FALSE(service.createStream(filter, configuration, queue, {}, {})->start(error));
  EXPECT_EQ(error, u"녹화할 창이 더 이상 없습니다."_s);
  // A single image of a gone window fails the same way.
  EXPECT_FALSE(service.captureImage(filter, configuration, error));
}

}  // namespace
