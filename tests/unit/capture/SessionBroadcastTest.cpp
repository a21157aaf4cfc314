/*
 * Checks SessionBroadcast::liveSize against a table: 3840x2160 comes down to 1920x1080, 2880x1800
 * to 1920x1200, 1280x720 stays, 1366x769 loses its odd row, and 64x64 goes up to 320x180.
 */
#include "capture/engine/SessionBroadcast.h"

#include <gtest/gtest.h>

TEST(SessionBroadcastTest, liveSizeRule) {
  struct Row {
    int w, h, liveW, liveH;
  };
  const Row rows[] = {{3840, 2160, 1920, 1080}, {2880, 1800, 1920, 1200}, {1280, 720, 1280, 720},
                      {1366, 769, 1366, 768},   {64, 64, 320, 180}};
  for (const Row& row : rows) EXPECT_EQ(SessionBroadcast::liveSize(row.w, row.h), QSize(row.liveW, row.liveH));
}
