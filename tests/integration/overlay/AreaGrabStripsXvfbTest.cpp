// The area's grab strips on a real X server: dragged with the X server's
// test pointer, they resize and move the area.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "OverlayTestSupport.h"
#include "app/wiring/SystemOverlayServices.h"
#include "overlay/area/AreaGrabHandlesController.h"
#include "platform/display/OwnWindowRegistry.h"

#include <QGuiApplication>

namespace {

using namespace Qt::StringLiterals;
using Kind = AreaGrabHandlesController::StripKind;

// Runs `useTestDisplay` once when the file loads, before any test's SetUp.
const bool onTestDisplay = useTestDisplay();

// xdotool is given whole pixels: the value is truncated to an int.
QString number(double value) { return QString::number(static_cast<int>(value)); }

class AreaGrabStripsTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    // Every rect and dragging state the controller reports is kept in order, so a test can check
    // the last rect and the exact sequence of states.
    controller.onAreaRectChanged = [this](const QRectF& rect) { reported.push_back(rect); };
    controller.onDraggingStateChanged = [this](bool dragging) { draggingStates.push_back(dragging); };
  }
  void TearDown() override {
    // Updates with the current rect and all three flags false, whereas the tests pass true as the
    // first flag, before the environment is torn down.
    controller.update(controller.currentAreaRect(), false, false, false);
    IsolatedEnvironment::TearDown();
  }

  // Presses at `from`, moves through `to`, releases at the last point.
  bool drag(QPoint from, const std::vector<QPoint>& to) {
    // The press, every move and the release go into one xdotool run, so the button stays down
    // through the whole path.
    QStringList arguments{u"mousemove"_s, number(from.x()), number(from.y()), u"mousedown"_s, u"1"_s};
    for (const QPoint& point : to) arguments << u"mousemove"_s << number(point.x()) << number(point.y());
    arguments << u"mouseup"_s << u"1"_s;
    return xdotool(arguments);
  }

  bool dragEnded() {
    // A drag counts as ended only when exactly one start and one end were reported; any extra
    // state keeps the wait going until it times out.
    return spinUntil([&] { return draggingStates == std::vector<bool>{true, false}; }, windowLimit);
  }

  AreaGrabHandlesController controller{AreaGrabHandlesController::applicationScreens, makeSystemPointerCatchWindow};
  std::vector<QRectF> reported;
  std::vector<bool> draggingStates;
};

TEST_F(AreaGrabStripsTest, areInputOnlyWindowsOfOurs) {
  controller.update(QRectF(400, 300, 600, 400), true, false, false);
  for (const Kind kind : allCases(Kind{})) {
    EXPECT_TRUE(OwnWindowRegistry::shared().contains(controller.stripPanel(kind).windowID()));
    EXPECT_TRUE(controller.stripPanel(kind).isShown());
  }
}

TEST_F(AreaGrabStripsTest, draggingTheRightEdgeResizesTheAreaDownToTheMinimum) {
  // The area spans x 400–1000, so (995, 580) is just inside its right edge at mid-height (380 +
  // 200).
  controller.update(QRectF(400, 380, 600, 400), true, false, false);
  const QPoint grab(995, 580);
  // Moving left by 700 would leave a width of 1000 − 700 − 400 = −100; the expected 160 is the
  // smallest width the drag leaves.
  ASSERT_TRUE(drag(grab, {grab + QPoint(-200, 0), grab + QPoint(-700, 3)}));
  ASSERT_TRUE(dragEnded()) << "the press or release was not caught";
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), QRectF(400, 380, 160, 400));
  EXPECT_EQ(controller.currentAreaRect(), QRectF(400, 380, 160, 400));
  // Placed around the new area at the release.
  EXPECT_EQ(controller.stripPanel(Kind::rightEdge).geometry().x(), 540);
}

TEST_F(AreaGrabStripsTest, theMoveStripStopsTheAreaAtTheTopOfItsScreen) {
  // Too close to the screen's top for the pill to float above it.
  const QRectF area(400, 30, 600, 400);
  controller.update(area, true, false, false);
  // The pill's position is computed the same way the controller places it, so the press lands on
  // the move strip wherever it ended up.
  const QRectF pill = AreaGrabHandlesController::computeMoveBadgeScreenRect(
      area, std::nullopt, AreaGrabHandlesController::applicationScreens());
  const QPoint grab = pill.center().toPoint();
  // Moves 50 right and up to y 2, past the screen's top; the area keeps its size and x becomes
  // 450, while y is held at the screen's top.
  ASSERT_TRUE(drag(grab, {QPoint(grab.x() + 50, 2)}));
  ASSERT_TRUE(dragEnded());
  ASSERT_FALSE(reported.empty());
  const double screenTop = AreaGrabHandlesController::applicationScreens().front().frame.top();
  EXPECT_EQ(reported.back(), QRectF(450, screenTop, 600, 400));
}

}  // namespace
