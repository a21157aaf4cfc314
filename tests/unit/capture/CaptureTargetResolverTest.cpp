/*
 * Checks that CaptureTargetResolver::resolve turns a capture target and the on-screen content into
 * an output size, a capture filter and a stream configuration, or an error when no display exists.
 * Full-screen capture scales the display by a factor clamped to 1..2, limits the long side to 3840
 * and rounds down to even sizes. Window mode sizes from the window frame with a 64-pixel minimum
 * and falls back to the display when the window is absent. Area mode picks the display covering
 * most of the area and crops in that display's own coordinates; the app's own windows are excluded
 * except those in the keep set.
 */
#include "capture/engine/CaptureTargetResolver.h"
#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using CaptureTargetResolver::Resolved;
using CaptureTargetResolver::Target;

// Windows owned by this process id count as the app's own in the exclusion test.
constexpr int32_t ownPID = 4242;

ShareableContent oneDisplay(double width = 1920, double height = 1080, double scale = 1.0) {
  // Display 11 at the origin with no windows.
  return {{{11, QRectF(0, 0, width, height), scale}}, {}};
}

Resolved resolveOK(const Target& target, const ShareableContent& content, const std::set<uint32_t>& keep = {}) {
  auto result = CaptureTargetResolver::resolve(target, content, keep, ownPID);
  // EXPECT lets the test go on, but std::get then throws bad_variant_access if an error came back,
  // which still fails the test.
  EXPECT_TRUE(std::holds_alternative<Resolved>(result));
  return std::get<Resolved>(result);
}

Target fullScreen() {
  Target target;
  target.mode = CaptureTargetMode::fullScreen;
  return target;
}

}  // namespace

TEST(CaptureTargetResolverTest, pixelSizeRules) {
  struct Row {
    double width, height, scale;
    int outWidth, outHeight;
  };
  // 2560 × 1440 at scale 2 is 5120 × 2880, cut to 3840 × 2160; 1920 × 1080 at 3 counts as 2, which
  // gives the same; 769 is odd and rounds down to 768.
  const Row rows[] = {
      {2560, 1440, 2.0, 3840, 2160},  // long side limited to 3840
      {1920, 1080, 3.0, 3840, 2160},  // a scale of 3 counts as 2
      {1440, 900, 0.5, 1440, 900},    // below 1 counts as 1
      {1366, 769, 1.0, 1366, 768},
  };
  for (const Row& row : rows) {
    const Resolved resolved = resolveOK(fullScreen(), oneDisplay(row.width, row.height, row.scale));
    EXPECT_EQ(resolved.width, row.outWidth) << row.width << "x" << row.height << "@" << row.scale;
    EXPECT_EQ(resolved.height, row.outHeight);
    EXPECT_EQ(resolved.configuration.width, row.outWidth);
    EXPECT_EQ(resolved.configuration.height, row.outHeight);
  }
}

TEST(CaptureTargetResolverTest, windowModeSizesTheWindowAndRemembersItsFrame) {
  ShareableContent content = oneDisplay();
  // Fields in order: id, owner process, app name, a field left empty, title, frame, and a flag set
  // for both windows.
  content.windows = {{77, 99, "Editor", std::nullopt, "doc", QRectF(100, 50, 301.5, 200.25), true},
                     {78, 99, "Tiny", std::nullopt, "", QRectF(0, 0, 20, 10), true}};
  Target target;
  target.mode = CaptureTargetMode::window;
  target.selectedWindowID = 77;
  Resolved resolved = resolveOK(target, content);
  EXPECT_EQ(resolved.filter.kind, CaptureFilter::Kind::window);
  EXPECT_EQ(resolved.filter.windowID, 77u);
  // The 301.5 × 200.25 frame becomes 302 × 200, so the width goes up to an even number and the
  // height drops its fraction.
  EXPECT_EQ(resolved.width, 302);
  EXPECT_EQ(resolved.height, 200);
  EXPECT_EQ(resolved.windowFrame, QRectF(100, 50, 301.5, 200.25));

  target.selectedWindowID = 78;
  resolved = resolveOK(target, content);
  // A 20 × 10 window is raised to the 64 × 64 minimum.
  EXPECT_EQ(resolved.width, 64);
  EXPECT_EQ(resolved.height, 64);

  // A window that is gone records the display instead.
  target.selectedWindowID = 5;
  // No window has id 5, so the resolver captures the display, without a window frame.
  resolved = resolveOK(target, content);
  EXPECT_EQ(resolved.filter.kind, CaptureFilter::Kind::display);
  EXPECT_FALSE(resolved.windowFrame);
  EXPECT_EQ(resolved.width, 1920);
}

TEST(CaptureTargetResolverTest, areaPicksTheMostCoveredDisplayAndCropsIt) {
  const ShareableContent twoDisplays{{{1, QRectF(0, 0, 1920, 1080), 1.0}, {2, QRectF(1920, 0, 1920, 1080), 1.0}}, {}};
  struct Row {
    QRectF area;
    uint32_t display;
    QRectF sourceRect;
  };
  // Source rectangles are relative to the chosen display: 2000 − 1920 = 80; an area over the
  // boundary is cut to the part on the chosen display.
  const Row rows[] = {
      {{100, 100, 640, 360}, 1, {100, 100, 640, 360}},
      {{2000, 200, 800, 600}, 2, {80, 200, 800, 600}},
      {{1820, 0, 200, 100}, 1, {1820, 0, 100, 100}},     // equal cover: the earlier display
      {{1720, 0, 300, 100}, 1, {1720, 0, 200, 100}},     // more on the first
      {{100, 100, 20, 500}, 1, {0, 0, 1920, 1080}},      // narrower than 32 points: whole display
      {{5000, 5000, 100, 100}, 1, {0, 0, 1920, 1080}},   // off every display: the first, whole
  };
  for (const Row& row : rows) {
    Target target;
    target.mode = CaptureTargetMode::area;
    target.areaRect = row.area;
    const Resolved resolved = resolveOK(target, twoDisplays);
    EXPECT_EQ(resolved.filter.displayID, row.display) << row.area.x();
    ASSERT_TRUE(resolved.configuration.sourceRect);
    EXPECT_EQ(*resolved.configuration.sourceRect, row.sourceRect) << row.area.x();
    // & ~1 clears the lowest bit, rounding the width down to even.
    EXPECT_EQ(resolved.width, static_cast<int>(row.sourceRect.width()) & ~1);
  }
}

TEST(CaptureTargetResolverTest, areaOnScreensOfOtherHeightsIsCroppedFromItsOwnScreen) {
  const ShareableContent displays{{{1, QRectF(0, 0, 1920, 1080), 1.0},
                                   {2, QRectF(1920, -360, 1280, 1440), 1.0},  // right, taller, reaching above
                                   {3, QRectF(0, 1080, 1440, 900), 1.0}},     // below, lower
                                  {}};
  struct Row {
    const char* name;
    QRectF area;
    uint32_t display;
    QRectF sourceRect;
  };
  // Offsets subtract the chosen display's origin: for display 2 at (1920, −360), (2000, −300)
  // becomes (80, 60) and y 980 becomes 1340. The last area has 80 points of height on display 1
  // and 320 on display 3, so display 3 wins and the crop is 320 high.
  const Row rows[] = {
      {"above the main screen's top", {2000, -300, 640, 360}, 2, {80, 60, 640, 360}},
      {"below the main screen's bottom on the taller one", {2000, 980, 400, 100}, 2, {80, 1340, 400, 100}},
      {"on the screen below", {100, 1200, 800, 600}, 3, {100, 120, 800, 600}},
      {"mostly on the screen below", {100, 1000, 400, 400}, 3, {100, 0, 400, 320}},
  };
  for (const Row& row : rows) {
    Target target;
    target.mode = CaptureTargetMode::area;
    target.areaRect = row.area;
    const Resolved resolved = resolveOK(target, displays);
    EXPECT_EQ(resolved.filter.displayID, row.display) << row.name;
    ASSERT_TRUE(resolved.configuration.sourceRect) << row.name;
    EXPECT_EQ(*resolved.configuration.sourceRect, row.sourceRect) << row.name;
    EXPECT_EQ(resolved.height, static_cast<int>(row.sourceRect.height()) & ~1) << row.name;
  }
}

TEST(CaptureTargetResolverTest, ownWindowsAreLeftOutExceptTheAnnotationCanvases) {
  ShareableContent content = oneDisplay();
  content.windows = {{1, ownPID, "bar", {}, "", QRectF(0, 0, 10, 10), true},
                     {2, ownPID, "canvas", {}, "", QRectF(0, 0, 10, 10), true},
                     {3, 777, "other", {}, "", QRectF(0, 0, 10, 10), true}};
  // The keep set {2} names the canvas, so only window 1 of the two own windows is excluded, and
  // the other process's window 3 is not.
  const Resolved resolved = resolveOK(fullScreen(), content, {2});
  EXPECT_EQ(resolved.filter.excludedWindows, (std::set<uint32_t>{1}));
  // Ours that open later are left out too, the canvases kept.
  EXPECT_TRUE(resolved.filter.excludesOwnWindows);
  EXPECT_EQ(resolved.filter.keptOwnWindows, (std::set<uint32_t>{2}));
}

TEST(CaptureTargetResolverTest, preferredDisplayElseTheFirst) {
  const ShareableContent twoDisplays{{{1, QRectF(0, 0, 1920, 1080), 1.0}, {2, QRectF(1920, 0, 1280, 720), 1.0}}, {}};
  Target target = fullScreen();
  target.preferredDisplayID = 2;
  EXPECT_EQ(resolveOK(target, twoDisplays).width, 1280);
  target.preferredDisplayID = 9;
  // No display has id 9, so the first display, 1920 wide, is used.
  EXPECT_EQ(resolveOK(target, twoDisplays).width, 1920);
}

TEST(CaptureTargetResolverTest, minimalVideoIsATokenPicture) {
  Target target;
  target.mode = CaptureTargetMode::area;
  target.areaRect = QRectF(0, 0, 800, 600);
  // At 2 fps the minimum frame interval is 1 / 2 = 0.5 s.
  target.fps = 2;
  target.audioOnlyMinimalVideo = true;
  const Resolved resolved = resolveOK(target, oneDisplay());
  EXPECT_EQ(resolved.width, 64);
  EXPECT_EQ(resolved.height, 64);
  EXPECT_FALSE(resolved.configuration.sourceRect);
  EXPECT_FALSE(resolved.configuration.showsCursor);
  EXPECT_EQ(resolved.configuration.queueDepth, 2);
  EXPECT_DOUBLE_EQ(resolved.configuration.minimumFrameInterval, 0.5);

  const Resolved normal = resolveOK(fullScreen(), oneDisplay());
  EXPECT_TRUE(normal.configuration.showsCursor);
  EXPECT_EQ(normal.configuration.queueDepth, 6);
  // The normal target leaves fps unset and ends up at 30 fps, a queue depth of 6 and the cursor
  // shown.
  EXPECT_DOUBLE_EQ(normal.configuration.minimumFrameInterval, 1.0 / 30);
}

TEST(CaptureTargetResolverTest, noDisplayIsAnErrorInTheInterfaceLanguage) {
  // The interface language is global, so it is saved here and put back at the end for the tests
  // that follow.
  const AppLanguage before = L10n::current();
  for (const auto& [language, message] :
       {std::pair{AppLanguage::ko, u"캡처할 수 있는 디스플레이를 찾을 수 없습니다. X 디스플레이가 응답하는지 확인해 주세요."_s},
        std::pair{AppLanguage::en, u"No display can be captured. Check that the X display answers."_s}}) {
    L10n::setCurrent(language);
    // Empty content has no display, so the result holds an AppError whose message is in the
    // current language.
    const auto result = CaptureTargetResolver::resolve(fullScreen(), ShareableContent{}, {}, ownPID);
    ASSERT_TRUE(std::holds_alternative<AppError>(result));
    const AppError& error = std::get<AppError>(result);
    EXPECT_EQ(error.domain, "Brivora");
    EXPECT_EQ(error.code, -30);
    EXPECT_EQ(error.message, message);
  }
  L10n::setCurrent(before);
}
