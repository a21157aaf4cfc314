/*
 * Records an area of the virtual display holding a plain window that is partly covered by two
 * windows registered as the process's own, and checks what the file shows. One of those two
 * windows is also passed to the engine as a capturable annotation canvas. Every picture must lack
 * the panel's colour. The last picture must show the covered window where the panel sits and the
 * canvas colour where the canvas sits. OwnedWindows keeps both windows registered only for the
 * test's own lifetime.
 */
#include "AnimatedWindow.h"
#include "RecordedMovie.h"
#include "RecordingTest.h"
#include "platform/display/OwnWindowRegistry.h"

#include <initializer_list>
#include <vector>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Colours are written as 0xRRGGBB and turned into QRgb by rgb() below.
constexpr uint32_t coveredColour = 0x30c050;
constexpr uint32_t panelColour = 0xe030d0;
constexpr uint32_t canvasColour = 0x30d0e0;
// Room for the codec's colour error; the three colours lie far further apart.
constexpr int tolerance = 40;

// Windows of ours for as long as the test runs: the registry is the whole
// process's.
class OwnedWindows {
 public:
  // Adds each window to the process-wide registry. The destructor removes them again, so a failed
  // ASSERT that returns early still leaves the registry as it found it.
  OwnedWindows(std::initializer_list<uint32_t> windows) : windows_(windows) {
    for (const uint32_t window : windows_) OwnWindowRegistry::shared().add(window);
  }
  ~OwnedWindows() {
    for (const uint32_t window : windows_) OwnWindowRegistry::shared().remove(window);
  }

 private:
  std::vector<uint32_t> windows_;
};

// Sets full alpha on 0xRRGGBB, e.g. 0x30c050 becomes 0xff30c050. countNear ignores alpha either
// way.
QRgb rgb(uint32_t colour) { return 0xff000000 | colour; }

}  // namespace

TEST_F(RecordingTest, anAreaRecordingLeavesOutOurPanelsButKeepsTheAnnotationCanvas) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  harness();
  const QRect area(100, 100, 480, 360);
  const QRect covered(140, 140, 360, 260);
  const QRect panel(200, 180, 200, 140);
  const QRect canvas(420, 300, 120, 120);
  display().createWindow(covered, coveredColour);
  const xcb_window_t panelWindow = display().createWindow(panel, panelColour);
  const xcb_window_t canvasWindow = display().createWindow(canvas, canvasColour);
  // Registered after the windows exist and before recording starts, so the engine sees both as
  // ours from the first picture.
  const OwnedWindows ours{panelWindow, canvasWindow};
  // Motion in a corner of the area: a still screen gives a single picture.
  const AnimatedWindow motion({110, 420, 200, 30});
  // Listing the canvas as a capturable annotation keeps it in the picture even though it is
  // registered as ours; the panel has no such exemption.
  RecordingEngine::VisualOptions visual;
  visual.capturableAnnotationWindowIDs = {canvasWindow};
  harness().engine().updateLiveVisualOptions(visual);

  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::area;
  request.areaRect = QRectF(area);
  request.outputPath = pathFor(u"area.mp4"_s);
  const auto path = record(request, 1s);
  // Cleared before any assert can return early, so the engine does not carry the canvas option
  // into later recordings.
  harness().engine().updateLiveVisualOptions({});
  ASSERT_EQ(path, request.outputPath);

  const RecordedMovie movie = RecordedMovie::read(*request.outputPath);
  ASSERT_FALSE(movie.pictures.empty());
  for (const RecordedMovie::Picture& picture : movie.pictures) {
    // Read without a picture size, so each picture keeps the decoded size, which must equal the
    // area.
    ASSERT_EQ(picture.image.size(), area.size());
    EXPECT_EQ(countNear(picture.image, rgb(panelColour), tolerance), 0)
        << "our panel is in the picture at " << picture.time << " s";
  }
  const QImage& last = movie.pictures.back().image;
  // The panel moved into picture coordinates and shrunk by 8 px on each side, so the codec's
  // blending at edges is not counted. (200,180,200,140) minus (100,100) gives (100,80,200,140),
  // and the inset gives (108,88,184,124). Every one of 184×124 = 22816 pixels must match.
  const QRect panelInPicture = panel.translated(-area.topLeft()).adjusted(8, 8, -8, -8);
  const QRect canvasInPicture = canvas.translated(-area.topLeft()).adjusted(8, 8, -8, -8);
  const QImage behindPanel = last.copy(panelInPicture);
  EXPECT_EQ(countNear(behindPanel, rgb(coveredColour), tolerance), panelInPicture.width() * panelInPicture.height())
      << "the window under our panel is not shown where the panel is";
  const QImage onCanvas = last.copy(canvasInPicture);
  EXPECT_EQ(countNear(onCanvas, rgb(canvasColour), tolerance), canvasInPicture.width() * canvasInPicture.height())
      << "the annotation canvas is not in the picture";
}
