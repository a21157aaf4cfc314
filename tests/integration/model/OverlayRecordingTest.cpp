// What the overlays put into a recording that the model makes of the test
// display, read back from the file with FFmpeg: a click ripple of the
// presentation overlay is in it from the click on, the capture overlay's
// recording border and tag are not.
#include "EventLoopWait.h"
#include "ModelOverlayTest.h"
#include "capture/RecordedMovie.h"
#include "overlay/OverlayTestSupport.h"

#include "overlay/presentation/PresentationOverlayController.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The desktop under everything: a window of another client in one colour.
const QColor desktop(40, 110, 200);
// Room for the codec's colour error; the colours told apart lie further apart.
constexpr int tolerance = 40;

bool isDesktop(const QColor& c) {
  return std::abs(c.red() - desktop.red()) <= tolerance && std::abs(c.green() - desktop.green()) <= tolerance &&
         std::abs(c.blue() - desktop.blue()) <= tolerance;
}
// The recording border, drawn opaque where no compositing manager blends.
bool isRecordingRed(const QColor& c) { return c.red() > 180 && c.green() < 120 && c.blue() < 120; }
// A left click's ripple: orange, whatever the blending and the codec did
// to it over the blue desktop.
bool isRippleOrange(const QColor& c) { return c.red() > 150 && c.red() > c.blue() + 80 && c.green() > 90; }

uint32_t rgb(const QColor& colour) { return colour.rgb() & 0xffffff; }

int count(const QImage& image, const QRect& rect, const std::function<bool(const QColor&)>& matches) {
  int found = 0;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) found += matches(image.pixelColor(x, y)) ? 1 : 0;
  }
  return found;
}

// Where a rectangle of the root lies in a picture of the recorded part of it.
QRect inPicture(const QRect& rootRect, const QRect& recorded, const QSize& picture) {
  const double sx = static_cast<double>(picture.width()) / recorded.width();
  const double sy = static_cast<double>(picture.height()) / recorded.height();
  const QRectF moved = QRectF(rootRect).translated(-recorded.topLeft());
  return QRectF(moved.x() * sx, moved.y() * sy, moved.width() * sx, moved.height() * sy).toAlignedRect();
}

// How many of the pictures of the recorded part of the root show anything
// but the desktop in `rootRect`.
int picturesCovering(const std::vector<RecordedMovie::Picture>& pictures, const QRect& rootRect,
                     const QRect& recorded) {
  return static_cast<int>(std::count_if(pictures.begin(), pictures.end(), [&](const RecordedMovie::Picture& picture) {
    const QRect where = inPicture(rootRect, recorded, picture.image.size());
    return count(picture.image, where, isDesktop) < where.width() * where.height();
  }));
}

// A small window of another client that splits a recording at a moment: it
// is dark until `flip()` returns and light from then on, so a picture that
// shows it dark was captured before that moment.
class MomentMarker {
 public:
  MomentMarker(TestDisplay& display, const QRect& rect)
      : display_(display), rect_(rect), window_(display.createWindow(rect, dark)) {}

  void flip() { display_.setColour(window_, light); }

  enum class Shows { before, after, neither };
  Shows in(const QImage& picture, const QRect& recorded) const {
    // Its middle, clear of the codec's bleeding at its edges.
    const QRect middle = inPicture(rect_.adjusted(12, 12, -12, -12), recorded, picture.size());
    const double brightness = meanBrightness(picture, middle);
    if (brightness < 40) return Shows::before;
    if (brightness > 200) return Shows::after;
    return Shows::neither;
  }

 private:
  static constexpr uint32_t dark = 0x101010;
  static constexpr uint32_t light = 0xf0f0f0;

  TestDisplay& display_;
  QRect rect_;
  xcb_window_t window_;
};

class OverlayRecording : public ModelOverlayTest {
 protected:
  void SetUp() override {
    ModelOverlayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen = QGuiApplication::primaryScreen()->geometry();
    display().createWindow(screen, rgb(desktop));
    // The app's idle monitor hears the sound server long before a session;
    // a stream newly opened on an idle output delivers nothing for a second
    // or two, and a still screen recorded without sound keeps only its
    // first picture, with no duration.
    QObject listener;
    bool heard = false;
    QObject::connect(&model().audio(), &AudioInputsModel::systemAudioLevelChanged, &listener, [&heard] { heard = true; });
    ASSERT_TRUE(spinUntil([&] { return heard; }, limit)) << "the idle monitor heard nothing";
  }

  // Records the model's target `recorded` while the capture overlays show
  // their recording border (red along `border`) and tag, which cover `drawn`
  // on the screen; the file's pictures, some of them captured once they
  // showed.
  std::vector<RecordedMovie::Picture> recordWithTheRecordingBorderShown(const QRect& recorded, const QRect& border,
                                                                        const std::vector<QRect>& drawn) {
    MomentMarker marker(display(), QRect(recorded.center() - QPoint(40, 40), QSize(80, 80)));
    captureOverlays();
    if (!startRecording()) {
      ADD_FAILURE() << "the recording did not start";
      return {};
    }
    feedCaptureOverlays();
    const auto mostly = [](const QRect& rect, const std::function<bool(const QColor&)>& matches) {
      return count(screenPixels(), rect, matches) > rect.width() * rect.height() / 2;
    };
    EXPECT_TRUE(spinUntil([&] { return mostly(border, isRecordingRed); }, limit)) << "no recording border shows";
    for (const QRect& rect : drawn) {
      EXPECT_TRUE(mostly(rect, [](const QColor& c) { return !isDesktop(c); }))
          << "the overlay shows nothing at " << rect.x() << ", " << rect.y();
    }
    marker.flip();
    EXPECT_TRUE(waitRecordedSeconds(2));
    const std::optional<QString> path = stopRecording();
    if (!path) {
      ADD_FAILURE() << "the recording saved no file";
      return {};
    }
    RecordedMovie movie = RecordedMovie::read(*path);
    EXPECT_TRUE(std::any_of(movie.pictures.begin(), movie.pictures.end(),
                            [&](const RecordedMovie::Picture& picture) {
                              return marker.in(picture.image, recorded) == MomentMarker::Shows::after;
                            }))
        << "no picture from after the overlay showed";
    return std::move(movie.pictures);
  }

  QRect screen;
};

}  // namespace

TEST_F(OverlayRecording, aClickAnywhereMakesARippleThatIsRecordedFromTheClickOn) {
  const QRect recorded(560, 300, 640, 480);
  const QPoint click(880, 600);
  const QRect aroundClick(click - QPoint(48, 48), QSize(97, 97));
  MomentMarker marker(display(), QRect(recorded.topLeft() + QPoint(20, 20), QSize(80, 80)));
  model().live().setClickRipple(true);
  ASSERT_FALSE(model().presentationOverlay().capturableCanvasWindowIDs().empty());
  model().captureTarget().setTargetMode(CaptureTargetMode::area);
  model().captureTarget().setAreaRect(QRectF(recorded));
  ASSERT_TRUE(startRecording());
  ASSERT_TRUE(waitRecordedSeconds(1));

  marker.flip();
  ASSERT_TRUE(xdotool({u"mousemove"_s, QString::number(click.x()), QString::number(click.y()), u"click"_s, u"1"_s}));
  EXPECT_TRUE(spinUntil([&] { return count(screenPixels(), aroundClick, isRippleOrange) > 0; }, limit))
      << "no ripple on the screen";
  ASSERT_TRUE(waitRecordedSeconds(1));
  const std::optional<QString> path = stopRecording();
  ASSERT_TRUE(path);

  const RecordedMovie movie = RecordedMovie::read(*path);
  ASSERT_FALSE(movie.pictures.empty());
  int before = 0;
  int withRipple = 0;
  for (const RecordedMovie::Picture& picture : movie.pictures) {
    const QRect ripple = inPicture(aroundClick, recorded, picture.image.size());
    const int orange = count(picture.image, ripple, isRippleOrange);
    switch (marker.in(picture.image, recorded)) {
      case MomentMarker::Shows::before:
        ++before;
        EXPECT_EQ(orange, 0) << "a ripple before the click, at " << picture.time << " s";
        break;
      case MomentMarker::Shows::after:
        withRipple += orange >= 8 ? 1 : 0;
        break;
      case MomentMarker::Shows::neither:
        break;
    }
  }
  EXPECT_GT(before, 0) << "no picture from before the click";
  EXPECT_GT(withRipple, 0) << "the ripple is not in the recording";
}

TEST_F(OverlayRecording, aFullScreenRecordingLeavesOutTheOverlaysBorderAndTag) {
  model().captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  const std::vector<QRect> drawn{
      QRect(2, 200, 3, 600),    // the border along the left edge
      QRect(200, 2, 1400, 3),   // and along the top
      QRect(20, 44, 30, 14),    // the tag in the top-left corner
  };
  const auto pictures = recordWithTheRecordingBorderShown(screen, drawn.front(), drawn);
  ASSERT_FALSE(pictures.empty());
  for (const QRect& rect : drawn) {
    EXPECT_EQ(picturesCovering(pictures, rect, screen), 0)
        << "the overlay is in the recording at " << rect.x() << ", " << rect.y() << " (of " << pictures.size()
        << " pictures)";
  }
}

TEST_F(OverlayRecording, anAreaRecordingLeavesOutTheOverlaysTag) {
  const QRect area(400, 250, 800, 500);
  model().captureTarget().setTargetMode(CaptureTargetMode::area);
  model().captureTarget().setAreaRect(QRectF(area));
  // The tag lies inside the area's top-left corner; the border just outside
  // its left edge.
  const QRect tag(area.left() + 14, area.top() + 12, 30, 14);
  const QRect border(area.left() - 3, area.top() + 100, 2, 300);
  const auto pictures = recordWithTheRecordingBorderShown(area, border, {tag});
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(picturesCovering(pictures, tag, area), 0) << "the tag is in the recording (of " << pictures.size()
                                                      << " pictures)";
}
