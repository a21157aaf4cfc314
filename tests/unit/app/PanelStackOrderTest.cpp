#include "app/panels/PanelStack.h"
#include "platform/display/WindowStacking.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Placed = PanelStack::Placed;

TEST(PanelStackOrder, floatingWindowsMustLieAboveAllOthersInTheOrderOfTheirLevels) {
  struct Case {
    const char* name;
    std::vector<uint32_t> bottomToTop;
    std::vector<Placed> floating;
    bool inOrder;
  };
  const Case cases[] = {
      {"nothing floats", {1, 2, 3}, {}, true},
      {"panels on top in order", {1, 2, 10, 20}, {{10, 26}, {20, 30}}, true},
      {"equal levels in any order", {1, 20, 10}, {{10, 30}, {20, 30}}, true},
      {"a normal window raised above", {1, 10, 20, 2}, {{10, 26}, {20, 30}}, false},
      {"a normal window between", {1, 10, 2, 20}, {{10, 26}, {20, 30}}, false},
      {"levels swapped", {1, 20, 10}, {{10, 26}, {20, 30}}, false},
      {"a hidden panel is not listed", {1, 2, 20}, {{10, 26}, {20, 30}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelStack::isInOrder(c.bottomToTop, c.floating), c.inOrder) << c.name;
}

// A display without frames whose order changes only when the test says so.
class FixedStacking : public WindowStacking {
 public:
  std::vector<uint32_t> stackingOrder() override { return order; }
  uint32_t topLevelOf(uint32_t window) override { return window; }
  std::vector<uint32_t> order;
};

TEST(PanelStackOrder, anOrderTheWindowManagerKeepsIsNotAskedForAgainAndAgain) {
  FixedStacking display;
  PanelStack stack(display);
  QWindow panel;
  panel.show();
  const auto panelID = static_cast<uint32_t>(panel.winId());
  int restacks = 0;
  QObject::connect(&stack, &PanelStack::restacked, [&] { ++restacks; });
  stack.setLevel(panel, PanelStack::floatingPanelLevel);
  ASSERT_EQ(restacks, 1);

  // Another window stays above the panel however often it is raised: a few
  // tries, then no more.
  display.order = {panelID, 7};
  for (int report = 0; report < 10; ++report) emit display.restacked();
  EXPECT_EQ(restacks, 4);

  // Once in order, the same window raised above it again is answered again.
  display.order = {7, panelID};
  emit display.restacked();
  display.order = {panelID, 7};
  emit display.restacked();
  EXPECT_EQ(restacks, 5);
}

}  // namespace
