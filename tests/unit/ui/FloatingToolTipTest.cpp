/*
 * Checks FloatingToolTip against a loaded ControlBar.qml. The tip shown for a control is a
 * separate top-level HelpTipWindow placed below the control and reaching outside the bar's window.
 * That window is registered in OwnWindowRegistry. Near a screen corner the tip is kept inside the
 * available screen area, and only the control it was shown for can hide it.
 */
#include "ViewFixture.h"

#include "overlay/presentation/HelpTipWindow.h"
#include "platform/display/OwnWindowRegistry.h"
#include "ui/controlbar/FloatingToolTip.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

class FloatingToolTipTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  }
};

TEST_F(FloatingToolTipTest, TheTipIsAWindowOfItsOwnBelowTheControlAndOurs) {
  FloatingToolTip tip;
  QQuickItem* tile = item("settingsTile");
  tip.show(tile, u"Open Settings"_s);
  ASSERT_TRUE(tip.isShown());
  EXPECT_EQ(tip.text(), u"Open Settings"_s);

  // Outside the bar's window: a Quick tooltip would have been cut off there.
  const QRect tileFrame(tile->mapToGlobal(QPointF(0, 0)).toPoint(), tile->size().toSize());
  // The tip starts at or below the tile's bottom edge and reaches past the bar window's bottom
  // edge.
  EXPECT_GE(tip.frame().top(), tileFrame.bottom());
  EXPECT_GT(tip.frame().bottom(), view->geometry().bottom());
  HelpTipWindow* window = nullptr;
  // The tip window is found among all top-level windows by its type, its visibility and its text.
  for (QWindow* topLevel : QGuiApplication::topLevelWindows()) {
    auto* tipWindow = qobject_cast<HelpTipWindow*>(topLevel);
    if (tipWindow && tipWindow->isVisible() && tipWindow->text() == u"Open Settings"_s) window = tipWindow;
  }
  ASSERT_NE(window, nullptr);
  // The window id is narrowed to 32 bits, the width the registry is queried with.
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(window->winId())));
}

TEST_F(FloatingToolTipTest, TheTipStaysOnTheScreenAndGoesWithItsControl) {
  FloatingToolTip tip;
  // A bar at the bottom right corner: the tip goes above, within the screen.
  const QRect screen = view->screen()->availableGeometry();
  // The bar's right and bottom edges are placed on those of the available screen area.
  view->setPosition(screen.right() - view->width(), screen.bottom() - view->height());
  QQuickItem* quit = item("quitTile");
  tip.show(quit, u"A rather long help text that would not fit"_s);
  EXPECT_TRUE(screen.contains(tip.frame()));
  // The tip's bottom must lie at or above the quit tile's top edge.
  EXPECT_LE(tip.frame().bottom(), quit->mapToGlobal(QPointF(0, 0)).y());

  // Hiding for a control other than the one shown leaves the tip up; only quit, its own control,
  // hides it.
  tip.hide(item("settingsTile"));
  EXPECT_TRUE(tip.isShown());
  tip.hide(quit);
  EXPECT_FALSE(tip.isShown());
}

}  // namespace
