#include "app/PanelStack.h"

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

}  // namespace
