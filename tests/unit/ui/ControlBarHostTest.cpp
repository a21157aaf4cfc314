// The control bar's panel follows the size its content asks for, also when
// nobody asks for a fit: a drawer's rows settle over several turns.
#include "ShellFixture.h"

#include "app/panels/ControlBarHost.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/PanelContent.h"
#include "app/panels/PanelStack.h"
#include "platform/display/CompositingWatch.h"
#include "platform/display/WindowStacking.h"
#include "model/session/SessionModel.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

// isActive() returns false on every call, so the host sees no compositing manager.
struct NoCompositing : CompositingWatch {
  bool isActive() const override { return false; }
};

// Gives an empty stacking order and treats each window as its own top level.
struct NoWindowManager : WindowStacking {
  std::vector<uint32_t> stackingOrder() override { return {}; }
  uint32_t topLevelOf(uint32_t window) override { return window; }
};

class ControlBarHostTest : public ShellFixture {
 protected:
  // Terms are accepted before the host is built. The panel loads ControlBar.qml and must have a
  // root object before any test runs.
  void SetUp() override {
    ShellFixture::SetUp();
    acceptTerms();
    host = std::make_unique<ControlBarHost>(*model, PanelEnvironment{engine, compositing, stack, harness.screens},
                                            PanelContent::viewSource(QStringLiteral("ControlBar.qml")));
    host->setupControlBarPanel();
    ASSERT_TRUE(host->panel()->rootObject());
  }
  // The host is released first, ahead of the fixture's model and screens that it was built with.
  void TearDown() override {
    host.reset();
    ShellFixture::TearDown();
  }

  double panelHeight() const { return host->panel()->frame().height(); }
  double contentHeight() const { return host->panel()->fittingSize().height(); }
  // Heights within one pixel count as a fit, so fractional layout sizes still match.
  bool fitsContent() const { return qAbs(panelHeight() - contentHeight()) < 1; }

  QQmlEngine engine;
  NoCompositing compositing;
  NoWindowManager stacking;
  // stack is built over stacking, so stacking must be declared above it. Reverse destruction then
  // ends the host, then stack, before stacking.
  PanelStack stack{stacking};
  std::unique_ptr<ControlBarHost> host;
};

TEST_F(ControlBarHostTest, thePanelGrowsWithAnOpenedDrawerAndShrinksWhenItCloses) {
  // The starting height is taken only once the panel has settled to its content.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return fitsContent(); }));
  const double withoutDrawer = panelHeight();

  for (const ControlDrawerMode drawer : {ControlDrawerMode::audioMixer, ControlDrawerMode::liveStream,
                                         ControlDrawerMode::presentation, ControlDrawerMode::microphone}) {
    // Set directly, as the tray menu does: no fit is asked for.
    model->session().setActiveDrawer(drawer);
    // Both a rise of more than 20 and a fit are required, so a panel that still fits the old,
    // smaller content fails.
    EXPECT_TRUE(ModelHarness::spinUntil([&] { return panelHeight() > withoutDrawer + 20 && fitsContent(); }))
        << static_cast<int>(drawer) << ": " << panelHeight() << " for content " << contentHeight();
    model->session().setActiveDrawer(ControlDrawerMode::none);
    // Closing must bring the panel back to its first height within one pixel.
    EXPECT_TRUE(ModelHarness::spinUntil([&] { return qAbs(panelHeight() - withoutDrawer) < 1; }))
        << static_cast<int>(drawer) << " closed: " << panelHeight();
  }
}

}  // namespace
