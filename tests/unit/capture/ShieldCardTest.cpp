/*
 * Tests the shield card: its geometry from ShieldCard::cardRect and cornerRadius, where each text
 * line lands, the cache key, the fonts it needs, and the rendered picture. The pixel tests rebuild
 * the expected gradient and card fill in expectedBackground and expectedCardFill, then sample just
 * inside and outside the card's edges and corners with a small colour tolerance. Text is checked
 * only by counting pixels of a colour class in horizontal bands, so those bands must follow the
 * placement tested in linesSitAtTheirPlacesOnTheCard. One fixture test saves a PNG under an
 * isolated root for a check by eye.
 */
#include "CompositorTestFrames.h"
#include "IsolatedEnvironment.h"

#include "capture/compositor/CardCanvas.h"
#include "capture/compositor/ShieldCard.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each fraction times 255, rounded: 0.35 gives 89.25 → 89, 0.85 gives 216.75 → 217, 0.98 gives
// 249.9 → 250.
const QRgb outlineColor = qRgb(89, 217, 250);  // (0.35, 0.85, 0.98)

// The background gradient runs from the upper-left to the lower-right corner.
QRgb expectedBackground(int x, int y, int width, int height) {
  // Projects the pixel centre onto the diagonal (width, height) and divides by its squared length,
  // so t runs from about 0 to about 1. At 1280x720, pixel (0, 0) gives 1000 / 2156800 ≈ 0.0005 and
  // pixel (1279, 719) gives 2155800 / 2156800 ≈ 0.9995.
  const double t = ((x + 0.5) * width + (y + 0.5) * height) / (double(width) * width + double(height) * height);
  return blended(qRgb(15, 23, 36), qRgb(28, 41, 61), t);
}

QRgb expectedCardFill(int x, int y, int width, int height) {
  // The card is the same gradient with white blended in at 0.07, so the fill shifts with position
  // just as the background does.
  return blended(expectedBackground(x, y, width, height), qRgb(255, 255, 255), 0.07);
}

// Pixels of the band between two rows that pass `test`.
template <class Test>
int countPixels(const QImage& image, int top, int bottom, Test test) {
  // Rows run from top inclusive to bottom exclusive, and every column of the image is scanned.
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width(); ++x) count += test(pixelAt(image, x, y)) ? 1 : 0;
  }
  return count;
}

// All three channels above 200, which the near-white title meets and the dark gradient never does.
bool isWhite(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }
// Low red with high green and blue, which the outline colour (89, 217, 250) meets.
bool isCyan(QRgb c) { return qRed(c) < 160 && qGreen(c) > 180 && qBlue(c) > 180; }

TEST(ShieldCard, cardGeometryFollowsTheScaleWithinItsLimits) {
  struct Row {
    int width, height;
    QRectF card;
    double radius;
  };
  // At 1280x720 the card is 680x270, centred ((1280 - 680) / 2 = 300, (720 - 270) / 2 = 225), with
  // radius 28. The 1920x1080 and 3840x2160 rows are 1.5 and 3 times that; 960x540 is 0.75 times.
  // At 896x504 the width is 0.7 × 680 = 476, but 0.7 × 270 = 189 is lifted to 200, so y = (504 -
  // 200) / 2 = 152. The radius stays at 19.6 in every row smaller than 896x504.
  const Row rows[] = {
      {1280, 720, {300, 225, 680, 270}, 28},
      {640, 360, {110, 93.6, 420, 172.8}, 19.6},  // width lifted to 420, height cut to 0.48 H
      {1920, 1080, {450, 337.5, 1020, 405}, 42},
      {3840, 2160, {900, 675, 2040, 810}, 84},
      {400, 720, {44, 260, 312, 200}, 19.6},  // width cut to 0.78 W, height lifted to 200
      {960, 540, {225, 168.75, 510, 202.5}, 21},
      {896, 504, {210, 152, 476, 200}, 19.6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << 'x' << row.height);
    const QRectF card = ShieldCard::cardRect(row.width, row.height);
    // A 1e-9 tolerance means the geometry must come out exactly, only float rounding allowed.
    EXPECT_NEAR(card.x(), row.card.x(), 1e-9);
    EXPECT_NEAR(card.y(), row.card.y(), 1e-9);
    EXPECT_NEAR(card.width(), row.card.width(), 1e-9);
    EXPECT_NEAR(card.height(), row.card.height(), 1e-9);
    EXPECT_NEAR(ShieldCard::cornerRadius(row.width, row.height), row.radius, 1e-9);
  }
}

TEST(ShieldCard, linesSitAtTheirPlacesOnTheCard) {
  const QRectF card(300, 225, 680, 270);
  const QSizeF text(100, 20);
  struct Row {
    ShieldCard::Line line;
    QPointF origin;
  };
  // Every line is centred across the card: x = 640 - 100 / 2 = 590. The badge ends at 225 + 75.6 =
  // 300.6, so it starts at 280.6; the title's middle sits at 360 - 4, so it starts at 346; the
  // subtitle ends at 495 - 54 = 441, so it starts at 421.
  const Row rows[] = {
      {ShieldCard::Line::badge, {590, 225 + 0.28 * 270 - 20}},    // bottom 0.28 card heights below the top
      {ShieldCard::Line::title, {590, 360 - 10 - 4}},             // centred, 4 px higher
      {ShieldCard::Line::subtitle, {590, 495 - 0.2 * 270 - 20}},  // bottom 0.2 card heights above the bottom
  };
  for (const Row& row : rows) {
    const QPointF origin = ShieldCard::textOrigin(row.line, card, text);
    EXPECT_NEAR(origin.x(), row.origin.x(), 1e-9);
    EXPECT_NEAR(origin.y(), row.origin.y(), 1e-9);
  }
}

TEST(ShieldCard, cacheKeyHoldsSizeAndTextsAsGiven) {
  // Width x height, then title and subtitle joined by '|' as given: no trimming, and placeholders
  // like %1 stay as written.
  EXPECT_EQ(ShieldCard::cacheKey(1280, 720, u"잠시 후"_s, u" sub "_s), u"1280x720|잠시 후| sub "_s);
  EXPECT_EQ(ShieldCard::cacheKey(64, 64, {}, {}), u"64x64||"_s);
  EXPECT_EQ(ShieldCard::cacheKey(1920, 1080, u"%1"_s, u"%2"_s), u"1920x1080|%1|%2"_s);
}

// The glyph and family checks pass only on a machine where these CJK font families are installed
// and resolve.
TEST(ShieldCard, fontsHaveHangulAndTheBadgeBullet) {
  EXPECT_TRUE(QFontMetricsF(CardCanvas::systemFont(38, QFont::Bold)).inFont(u'잠'));
  EXPECT_TRUE(QFontMetricsF(CardCanvas::systemFont(19, QFont::Medium)).inFont(u'곧'));
  EXPECT_TRUE(QFontMetricsF(CardCanvas::monospacedSystemFont(15, QFont::Bold)).inFont(u'•'));
  EXPECT_EQ(QFontInfo(CardCanvas::systemFont(38, QFont::Bold)).family(), u"Noto Sans CJK KR"_s);
  EXPECT_EQ(QFontInfo(CardCanvas::monospacedSystemFont(15, QFont::Bold)).family(), u"Noto Sans Mono CJK KR"_s);
}

TEST(ShieldCard, pictureAt1280x720) {
  // Empty title and subtitle, so the fallback title is drawn (see
  // onlyAnEmptyTitleGivesWayToTheFallback).
  const QImage image = ShieldCard::render(1280, 720, {}, {});
  ASSERT_EQ(image.size(), QSize(1280, 720));
  EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), qRgb(15, 23, 36), 2));  // the darker end at the upper left
  EXPECT_TRUE(colorNear(pixelAt(image, 1279, 719), qRgb(28, 41, 61), 2));
  EXPECT_TRUE(colorNear(pixelAt(image, 290, 360), expectedBackground(290, 360, 1280, 720), 2));
  EXPECT_TRUE(colorNear(pixelAt(image, 310, 360), expectedCardFill(310, 360, 1280, 720), 2));
  // The outline, two pixels wide, straddles the card's edge at x = 300.
  EXPECT_TRUE(
      colorNear(pixelAt(image, 300, 360), blended(expectedCardFill(300, 360, 1280, 720), outlineColor, 0.45), 3));
  EXPECT_TRUE(
      colorNear(pixelAt(image, 299, 360), blended(expectedBackground(299, 360, 1280, 720), outlineColor, 0.45), 3));
  // A 28-pixel corner: outside the card here, inside it a little further in.
  EXPECT_TRUE(colorNear(pixelAt(image, 306, 231), expectedBackground(306, 231, 1280, 720), 2));
  EXPECT_TRUE(colorNear(pixelAt(image, 312, 237), expectedCardFill(312, 237, 1280, 720), 2));
}

TEST(ShieldCard, pictureAt640x360KeepsTheMinimumWidthAndTheHeightLimit) {
  const int w = 640;
  const int h = 360;
  const QImage image = ShieldCard::render(w, h, {}, {});
  struct Row {
    int x, y;
    bool onCard;
  };
  // The card is {110, 93.6, 420, 172.8}, so its bottom is 266.4. Points stay at least 2 px from an
  // edge to miss the 2-px outline. For the corner, circle centre (129.6, 113.2): (113.5, 97.5) is
  // about 22.5 px away, outside 19.6; (117.5, 101.5) is about 16.8 px, inside.
  const Row rows[] = {
      {108, 180, false}, {112, 180, true},  // left edge at 110: 420 wide
      {320, 91, false},  {320, 96, true},   // top edge at 93.6: 172.8 high
      {320, 268, false}, {320, 264, true},  // bottom edge at 266.4
      {113, 97, false},  {117, 101, true},  // a 19.6-pixel corner
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << ',' << row.y);
    const QRgb expected = row.onCard ? expectedCardFill(row.x, row.y, w, h) : expectedBackground(row.x, row.y, w, h);
    EXPECT_TRUE(colorNear(pixelAt(image, row.x, row.y), expected, 2));
  }
}

TEST(ShieldCard, linesAreDrawnInTheirColours) {
  const QImage image = ShieldCard::render(1280, 720, {}, {});
  const QRectF card = ShieldCard::cardRect(1280, 720);
  // The band from the card top down to 0.28 card heights holds the badge line, the only cyan text.
  EXPECT_GT(countPixels(image, int(card.top()), int(card.top() + 0.28 * card.height()), isCyan), 50);
  // Rows 330 to 385 span the title, whose middle lies at 356 on this card.
  EXPECT_GT(countPixels(image, 330, 385, isWhite), 500);
  // The subtitle band runs from 30 px above its bottom line to the card's bottom; its colour is
  // matched by a red channel between 170 and 215.
  EXPECT_GT(countPixels(image, int(card.bottom() - 0.2 * card.height() - 30), int(card.bottom()),
                        [](QRgb c) { return qRed(c) > 170 && qRed(c) < 215 && qGreen(c) > 170 && qBlue(c) > 170; }),
            100);
}

TEST(ShieldCard, onlyAnEmptyTitleGivesWayToTheFallback) {
  const QImage fallback = ShieldCard::render(1280, 720, {}, {});
  // Three spaces are not treated as empty: they are drawn as given, so the title band holds no
  // white at all.
  const QImage spaces = ShieldCard::render(1280, 720, u"   "_s, {});
  EXPECT_GT(countPixels(fallback, 330, 385, isWhite), 500);
  EXPECT_EQ(countPixels(spaces, 330, 385, isWhite), 0);
}

// Gives each test its own scratch directory through root().
class ShieldCardRendering : public IsolatedEnvironment {};

// Saved for a look with the eyes: Hangul must show as glyphs, not boxes.
TEST_F(ShieldCardRendering, savesAsPng) {
  // The PNG is left for a person to open and confirm that the Hangul shows as glyphs.
  const QString path = root() + u"/shield-card.png"_s;
  ASSERT_TRUE(ShieldCard::render(1280, 720, u"강의가 곧 시작됩니다"_s, {}).save(path));
  EXPECT_EQ(QImage(path).size(), QSize(1280, 720));
}

}  // namespace
