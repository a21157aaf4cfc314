// The capture overlay window on a real X server without a window manager
// or compositing manager: clicks pass through it except while a window is
// picked, it shows only what it draws, and it draws the look the
// compositing watch tells of.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "OverlayTestSupport.h"
#include "app/wiring/SystemOverlayServices.h"
#include "overlay/area/CaptureOverlayPanel.h"
#include "platform/display/CompositingWatch.h"
#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/OwnWindowRegistry.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using namespace Qt::StringLiterals;

const bool onTestDisplay = useTestDisplay();

// Magenta behind the overlay, so any pixel the overlay leaves undrawn shows as this colour.
const QColor backdrop(255, 0, 255);

// Says what a test tells it, as a compositing manager starts or ends.
class StandInCompositingWatch final : public CompositingWatch {
 public:
  bool isActive() const override { return active_; }
  // Emits `activeChanged` on every call, even when the value does not change.
  void setActive(bool active) {
    active_ = active;
    emit activeChanged(active);
  }

 private:
  bool active_ = false;
};

// Both checks allow a margin around the pure colours so slight differences in the sampled pixels
// still match.
bool isBackdrop(const QColor& c) { return c.red() > 240 && c.green() < 15 && c.blue() > 240; }
bool isGreen(const QColor& c) { return c.green() > 180 && c.red() < 110 && c.blue() < 140; }

QString number(double value) { return QString::number(static_cast<int>(value)); }

class CaptureOverlayPanelTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    screen = QGuiApplication::primaryScreen()->geometry();
    // A window under the overlay that shows the backdrop and counts the clicks that reach it.
    target = std::make_unique<ClickTargetWindow>(backdrop);
    target->show();
    ASSERT_TRUE(spinUntil([&] { return target->isExposed(); }, windowLimit));

    panel = std::make_unique<CaptureOverlayPanel>(QRectF(screen), makeSystemPointerCatchWindow, compositing);
    CaptureOverlayView& view = panel->view();
    view.onWindowHoverPoint = [this](const QPointF& point) { hovered.push_back(point); };
    view.onWindowClicked = [this] { ++picked; };
    view.onCancelWindowPick = [this] { ++cancelled; };
    view.setMode(CaptureTargetMode::area);
    // The selection spans x 300–1100 and y 380–880; its left frame line is at x 299, and x 290 is
    // just outside it, where a glow would be drawn.
    view.setSelectionScreenRect(QRectF(300, 380, 800, 500));
    panel->orderFrontRegardless();
    ASSERT_TRUE(spinUntil([&] { return panel->isExposed(); }, windowLimit));
  }
  void TearDown() override {
    panel.reset();
    target.reset();
    IsolatedEnvironment::TearDown();
  }

  bool click(QPoint at) {
    return xdotool({u"mousemove"_s, number(at.x()), number(at.y()), u"click"_s, u"1"_s});
  }

  bool showsOnScreen(QPoint at, const std::function<bool(const QColor&)>& expected) {
    // Polls fresh screen grabs until the pixel matches, since painting happens some time after the
    // call that asks for it.
    return spinUntil([&] { return expected(screenPixels().pixelColor(at)); }, windowLimit);
  }

  void startPicking() {
    // Puts both the view and the panel into window picking and lets the panel take mouse events,
    // which the pass-through test shows it does not otherwise.
    panel->view().setMode(CaptureTargetMode::window);
    panel->view().setIsPickingWindow(true);
    panel->setPickingWindowMode(true);
    panel->setIgnoresMouseEvents(false);
    panel->orderFrontRegardless();
  }

  QRect screen;
  std::unique_ptr<ClickTargetWindow> target;
  StandInCompositingWatch compositing;
  std::unique_ptr<CaptureOverlayPanel> panel;
  std::vector<QPointF> hovered;
  int picked = 0;
  int cancelled = 0;
};

TEST_F(CaptureOverlayPanelTest, isOneOfOurWindows) {
  // Both the overlay and its pointer catcher must be registered, so window picking skips them.
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(panel->winId())));
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(panel->pointerCatcher().windowID()));
  EXPECT_EQ(panel->geometry(), screen);
}

TEST_F(CaptureOverlayPanelTest, showsOnlyWhatItDrawsWithoutACompositingManager) {
  // A real compositing manager would blend the glow and dimming into view, so the test stops here
  // if one is running.
  ASSERT_FALSE(XcbCompositingWatch().isActive()) << "this test needs a display without a compositing manager";
  // Waits for the first frame line before sampling the other pixels from a single grab.
  EXPECT_TRUE(showsOnScreen(QPoint(299, 780), isGreen)) << "the area's left frame line";
  const QImage shown = screenPixels();
  EXPECT_TRUE(isBackdrop(shown.pixelColor(QPoint(700, 630)))) << "inside the area";
  EXPECT_TRUE(isBackdrop(shown.pixelColor(QPoint(1600, 980)))) << "away from the area";
  EXPECT_TRUE(isBackdrop(shown.pixelColor(QPoint(290, 630)))) << "where a glow would be";

  // Picking dims nothing it cannot blend: the screen stays visible.
  WindowCandidate window;
  window.appName = u"Editor"_s;
  window.frame = QRectF(500, 480, 400, 300);
  // The hovered window spans x 500–900 and y 480–780, so its left outline is at x 499.
  panel->view().setHoveredWindow(window);
  startPicking();
  EXPECT_TRUE(showsOnScreen(QPoint(499, 630), isGreen)) << "the hovered window's outline";
  // The message names what a failure would mean: the dimming drew black instead of leaving the
  // screen visible.
  EXPECT_TRUE(isBackdrop(screenPixels().pixelColor(QPoint(1600, 980)))) << "dimmed black";
  EXPECT_TRUE(isBackdrop(screenPixels().pixelColor(QPoint(700, 630)))) << "inside the hovered window";
}

// The watch hears of a compositing manager from the server by itself: the
// overlay asks the server nothing for it, at each paint nor when the
// manager goes, and takes on the look the watch tells of at once.
TEST_F(CaptureOverlayPanelTest, drawsTheLookTheCompositingWatchTellsOf) {
  const QPoint besideTheFrame(290, 630);  // where a glow shows where pixels blend
  ASSERT_TRUE(showsOnScreen(QPoint(299, 780), isGreen));
  ASSERT_TRUE(isBackdrop(screenPixels().pixelColor(besideTheFrame)));
  compositing.setActive(true);
  EXPECT_TRUE(showsOnScreen(besideTheFrame, [](const QColor& c) { return !isBackdrop(c); }))
      << "still cut to its lines";
  compositing.setActive(false);
  EXPECT_TRUE(showsOnScreen(besideTheFrame, isBackdrop)) << "not cut again";
}

TEST_F(CaptureOverlayPanelTest, clicksPassThroughOutsidePicking) {
  ASSERT_TRUE(showsOnScreen(QPoint(299, 780), isGreen));
  // Clicks both on a frame line and far from the area; each one must reach the window below.
  for (const QPoint at : {QPoint(299, 780), QPoint(1600, 980)}) {
    const int before = target->clicks;
    ASSERT_TRUE(click(at));
    EXPECT_TRUE(spinUntil([&] { return target->clicks == before + 1; }, windowLimit))
        << "click at " << at.x() << ", " << at.y();
  }
  // Outside picking, neither a hover nor a pick may be reported.
  EXPECT_TRUE(hovered.empty());
  EXPECT_EQ(picked, 0);
}

TEST_F(CaptureOverlayPanelTest, whilePickingItTakesTheClickAndReportsThePointer) {
  startPicking();
  ASSERT_TRUE(xdotool({u"mousemove"_s, u"640"_s, u"400"_s}));
  ASSERT_TRUE(
      spinUntil([&] { return !hovered.empty() && hovered.back() == QPointF(640, 400); }, windowLimit))
      << "no hover at the pointer";
  // The click lands a little away from the last hover point and must count as exactly one pick.
  ASSERT_TRUE(click(QPoint(650, 410)));
  EXPECT_TRUE(spinUntil([&] { return picked == 1; }, windowLimit));

  // Done picking: clicks reach the window below again.
  panel->setIgnoresMouseEvents(true);
  // Both the mouse-event pass-through and the picking mode are reset before the next click is
  // expected to reach the window below.
  panel->setPickingWindowMode(false);
  ASSERT_TRUE(click(QPoint(660, 420)));
  // One click in total shows the clicks taken while picking never reached the window below.
  EXPECT_TRUE(spinUntil([&] { return target->clicks == 1; }, windowLimit));
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(target->lastClick, QPoint(660, 420));
}

TEST_F(CaptureOverlayPanelTest, escapeWhilePickingCancels) {
  startPicking();
  // The Escape key reaches the overlay only once it has keyboard focus, which the next line waits
  // for.
  panel->makeKeyAndOrderFront();
  ASSERT_TRUE(spinUntil([&] { return QGuiApplication::focusWindow() == panel.get(); }, windowLimit));
  ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));
  EXPECT_TRUE(spinUntil([&] { return cancelled == 1; }, windowLimit));
}

}  // namespace
