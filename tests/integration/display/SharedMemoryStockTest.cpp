#include "CaptureTestSupport.h"
#include "IsolatedEnvironment.h"
#include "TestDisplay.h"

#include "platform/display/x11/capture/CaptureSession.h"
#include "platform/display/x11/capture/SharedMemoryStock.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"
#include "platform/media/PixelBuffer.h"

#include <gtest/gtest.h>

#include <sys/shm.h>

namespace {

constexpr int width = 320;
constexpr int height = 180;
constexpr size_t frameBytes = size_t{width} * height * 4;

struct SharedMemoryStockTest : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_SERVICE("xvfb");
    const std::optional<uint32_t> display = firstDisplayID(service);
    ASSERT_TRUE(display);
    filter.displayID = *display;
  }

  XcbScreenCaptureService service;
  CaptureFilter filter;
  SharedMemoryStock stock;
};

// A frame whose memory was made ahead, and which the stock has let go of
// on its own connection, still takes the screen as it is now.
TEST_F(SharedMemoryStockTest, aFrameMadeAheadTakesTheScreenAsItIsNow) {
  REQUIRE_TEST_SERVICE("xvfb");
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());

  stock.prepare(width, height, 1);
  QString error;
  const auto session = CaptureSession::open(filter, nativeConfiguration(QRect(0, 0, width, height)), error, &stock);
  ASSERT_TRUE(session) << error.toStdString();
  const std::unique_ptr<PixelBuffer> frame = session->makeFrame();
  ASSERT_TRUE(frame);
  // The one segment made ahead went into this frame.
  EXPECT_FALSE(stock.take(frameBytes));

  // Painted after the stock's own grab: only a grab into the frame shows it.
  x.createWindow(QRect(0, 0, width, height), 0x3366cc);
  x.sync();
  ASSERT_TRUE(session->render(*frame));
  EXPECT_TRUE(isFilledWith(*frame, QRect(0, 0, width, height), 0x3366cc));
}

// Segments of another size are no use to a frame: it gets memory of its own.
TEST_F(SharedMemoryStockTest, aFrameOfAnotherSizeLeavesTheStockAlone) {
  REQUIRE_TEST_SERVICE("xvfb");
  stock.prepare(width * 2, height * 2, 1);
  QString error;
  const auto session = CaptureSession::open(filter, nativeConfiguration(QRect(0, 0, width, height)), error, &stock);
  ASSERT_TRUE(session) << error.toStdString();
  ASSERT_TRUE(session->makeFrame());
  const std::optional<SharedMemoryStock::Segment> left = stock.take(frameBytes * 4);
  ASSERT_TRUE(left);
  stock.release(*left);
  shmdt(left->memory);
}

}  // namespace
