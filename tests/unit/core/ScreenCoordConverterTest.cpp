#include "core/ScreenCoordConverter.h"

#include <gtest/gtest.h>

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
