/*
 * Screenshots one plain-coloured 300×200 window through the shared engine, once as PNG and once as
 * JPEG, and reads each file back. Each file must have the window's size, with every pixel within
 * the format's tolerance of the window's colour.
 */
#include "RecordedMovie.h"
#include "RecordingTest.h"

#include <QImage>

using namespace Qt::StringLiterals;

namespace {

constexpr uint32_t windowColour = 0x3366cc;

struct ImageCase {
  ImageFileFormat format;
  int tolerance;  // what the encoding may change in a channel
};

}  // namespace

TEST_F(RecordingTest, aScreenshotOfAWindowHasItsEvenPixelSizeAndItsColour) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  harness();
  const xcb_window_t window = display().createWindow({400, 300, 300, 200}, windowColour);
  // PNG is lossless, so no tolerance; JPEG may move a channel by up to 8.
  for (const ImageCase& c : {ImageCase{ImageFileFormat::png, 0}, ImageCase{ImageFileFormat::jpg, 8}}) {
    SCOPED_TRACE(rawValue(c.format).toStdString());
    RecordingEngine::ScreenshotRequest request;
    request.mode = CaptureTargetMode::window;
    request.selectedWindowID = window;
    request.imageFormat = c.format;
    request.destinationPath = pathFor(u"shot."_s + rawValue(c.format));
    const auto taken = harness().screenshot(request);
    // On failure the screenshot holds an AppError, whose message the assertion reports.
    ASSERT_TRUE(std::holds_alternative<QImage>(taken)) << std::get<AppError>(taken).message.toStdString();

    const QImage file(request.destinationPath);
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(file.size(), QSize(300, 200));
    // The colour is made a full QRgb with 0xff alpha; all 300 × 200 = 60000 pixels must lie near
    // it.
    EXPECT_EQ(countNear(file, 0xff000000 | windowColour, c.tolerance), 300 * 200);
  }
}
