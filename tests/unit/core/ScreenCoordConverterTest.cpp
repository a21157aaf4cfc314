#include "core/ScreenCoordConverter.h"

#include <gtest/gtest.h>

using ScreenCoordConverter::Screen;

namespace {

class ScreenCoordConverterTest : public ::testing::Test {
 protected:
  void useScreens(std::vector<Screen> screens) {
    ScreenCoordConverter::setScreenSource([screens] { return screens; });
  }
  void TearDown() override { ScreenCoordConverter::setScreenSource(nullptr); }
};

}  // namespace

TEST_F(ScreenCoordConverterTest, firstScreenIsTheOneAtTheRootOrigin) {
  struct Row {
    std::vector<Screen> screens;
    double height;
  };
  const Row rows[] = {
      {{}, 1080},
      {{{{0, 0, 1440, 900}, false}}, 900},
      // The screen at the origin wins over the primary one.
      {{{{1920, 0, 2560, 1440}, true}, {{0, 0, 1920, 1200}, false}}, 1200},
      // None at the origin: the primary one.
      {{{{100, 0, 800, 600}, false}, {{900, 0, 1024, 768}, true}}, 768},
      // Neither: the first listed.
      {{{{100, 0, 800, 600}, false}, {{900, 0, 1024, 768}, false}}, 600},
  };
  for (const Row& row : rows) {
    useScreens(row.screens);
    EXPECT_EQ(ScreenCoordConverter::primaryScreenHeight(), row.height);
  }
}

TEST_F(ScreenCoordConverterTest, flipsAgainstTheFirstScreenAndBack) {
  useScreens({{{0, 0, 1920, 1080}, true}});
  const QRectF topLeftArea(10, 20, 300, 200);
  const QRectF flipped = ScreenCoordConverter::quartzToAppKit(topLeftArea);
  EXPECT_EQ(flipped, QRectF(10, 860, 300, 200));
  EXPECT_EQ(ScreenCoordConverter::appKitToQuartz(flipped), topLeftArea);

  useScreens({});
  EXPECT_EQ(ScreenCoordConverter::appKitToQuartz(QRectF(0, 0, 100, 80)), QRectF(0, 1000, 100, 80));
}

TEST_F(ScreenCoordConverterTest, screenListIsReadAfreshOnEveryUse) {
  useScreens({{{0, 0, 1920, 1080}, true}});
  EXPECT_EQ(ScreenCoordConverter::primaryScreenHeight(), 1080);
  useScreens({{{0, 0, 3840, 2160}, true}});
  EXPECT_EQ(ScreenCoordConverter::primaryScreenHeight(), 2160);
}

TEST(RoundedAtLowerLeft, roundsTheBottomEdgeAndTheSizeAndTheTopFollows) {
  struct Row {
    const char* name;
    QRectF rect;
    QRectF expected;
  };
  const Row rows[] = {
      {"whole points stay", {270, 769, 900, 80}, {270, 769, 900, 80}},
      // Bottom 830.3 rounds to 830, height 44.6 to 45: top 785, where
      // rounding the top edge itself would give 786.
      {"a fractional height keeps the rounded bottom", {1072, 785.7, 100, 44.6}, {1072, 785, 100, 45}},
      {"halves round away from zero", {270.5, 100, 880.5, 76}, {271, 100, 881, 76}},
      // The rule needs no screen: a rectangle on a screen above the one at
      // the root origin (negative y) or below it rounds the same way.
      {"on a screen above", {10, -1200.3, 640, 360.4}, {10, -1200, 640, 360}},
      {"on a screen below", {10, 1500.6, 640, 359.7}, {10, 1500, 640, 360}},
  };
  for (const Row& row : rows) {
    const QRectF rounded = ScreenCoordConverter::roundedAtLowerLeft(row.rect);
    EXPECT_EQ(rounded, row.expected) << row.name;
    EXPECT_EQ(ScreenCoordConverter::roundedAtLowerLeft(rounded), rounded) << row.name << ": rounding again";
  }
}

TEST(MakeEvenDimension, roundsTakesTheMinimumAndClearsTheLowestBit) {
  struct Row {
    double value;
    int minimum;
    int expected;
  };
  const Row rows[] = {
      {1279.5, 64, 1280}, {1281, 64, 1280}, {1280.4, 64, 1280}, {1919.5, 64, 1920},
      {10, 64, 64},       {10, 65, 64},     {65, 2, 64},        {0.5, 0, 0},
      {2.5, 0, 2},        {3.5, 0, 4},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ScreenCoordConverter::makeEvenDimension(row.value, row.minimum), row.expected)
        << row.value << " min " << row.minimum;
  }
  EXPECT_EQ(ScreenCoordConverter::makeEvenDimension(10), 64);
}
