/*
 * Tests WatermarkBadge: when a badge is present, how scale, alpha and margin come from the
 * settings, how layout fits padding, logo, gap and text into a box placed a margin from its
 * corner, and how the cache key is written. The layout tests feed sizes straight into layout,
 * while the render tests draw real badges, some with logo files written under an isolated root.
 * render returns an optional-like result holding an image and the position where it is drawn; the
 * layout tests place that position against the box. NaN and infinite settings are passed in to
 * show the clamps in scale and alpha keep render working.
 */
#include "CompositorTestFrames.h"
#include "IsolatedEnvironment.h"

#include "capture/compositor/CardCanvas.h"
#include "capture/compositor/WatermarkBadge.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

WatermarkConfig textWatermark(const QString& text) {
  WatermarkConfig config;
  config.isEnabled = true;
  config.customText = text;
  return config;
}

void expectRect(const QRectF& actual, const QRectF& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(WatermarkBadge, isPresentWithTextOrLogoBeyondWhiteSpace) {
  struct Row {
    bool enabled;
    QString text, logo;
    bool present;
  };
  // A badge needs enabling and some non-whitespace text or logo path; the path counts without
  // being loaded here.
  const Row rows[] = {
      {true, u"Brivora"_s, {}, true},
      {true, {}, u"/tmp/logo.png"_s, true},
      {false, u"Brivora"_s, {}, false},
      {true, u" \n\t"_s, u"  "_s, false},
      {true, {}, {}, false},
  };
  for (const Row& row : rows) {
    WatermarkConfig config;
    config.isEnabled = row.enabled;
    config.customText = row.text;
    config.logoImagePath = row.logo;
    EXPECT_EQ(WatermarkBadge::isPresent(config), row.present)
        << row.text.toStdString() << '|' << row.logo.toStdString();
  }
}

TEST(WatermarkBadge, scaleIsClampedAndNotANumberCountsAsTheLargest) {
  struct Row {
    int width, height;
    double percent, scale;
  };
  // At 100 %, 1280x720 gives scale 1 and 1920x1080 gives 1.5. Scales outside 0.55 to 2.2 are
  // clamped: 640x360 (0.5) and 10 % go up to 0.55, 400 % comes down to 2.2. NaN and +inf both give
  // 2.2, -inf gives 0.55.
  const Row rows[] = {
      {1280, 720, 10, 0.55}, {1280, 720, 400, 2.2}, {1280, 720, 100, 1},   {1920, 1080, 100, 1.5},
      {640, 360, 100, 0.55}, {1280, 720, nan, 2.2}, {1280, 720, inf, 2.2}, {1280, 720, -inf, 0.55},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(WatermarkBadge::scale(row.width, row.height, row.percent), row.scale, 1e-9)
        << row.width << 'x' << row.height << " at " << row.percent << " %";
  }
}

TEST(WatermarkBadge, alphaIsClampedAndNotANumberCountsAsOpaque) {
  // Opacity is clamped to 0.15 to 1 and NaN gives 1; EXPECT_EQ needs the clamped values exactly.
  const std::pair<double, double> rows[] = {{0.05, 0.15}, {0.5, 0.5}, {2, 1}, {nan, 1}, {-inf, 0.15}};
  for (const auto& [opacity, alpha] : rows) EXPECT_EQ(WatermarkBadge::alpha(opacity), alpha) << opacity;
}

TEST(WatermarkBadge, boxHoldsPaddingLogoGapAndText) {
  struct Row {
    const char* name;
    QSizeF text;
    QSize logo;
    double boxWidth, boxHeight;
    QRectF logoRect;  // relative to the box
    double textX;     // relative to the box
  };
  // At scale 1: 12 px side padding (24 in all), 7 px top and bottom (14), a logo 44 high with
  // width by aspect (200x100 → 88x44), and an 8 px gap between logo and text. A 60-high text makes
  // the box 74 high, so the logo centres at (74 - 44) / 2 = 15. A 1000x10 logo would be 4400 wide
  // and is cut to 0.35 × 1280 = 448. The one-pixel-high logo gets no place at all.
  const Row rows[] = {
      {"text only", {100, 30}, {}, 24 + 100, 14 + 30, {}, 12},
      {"logo only", {0, 0}, {200, 100}, 24 + 88, 14 + 44, {12, 7, 88, 44}, 12 + 88},
      {"both", {100, 30}, {200, 100}, 24 + 88 + 8 + 100, 14 + 44, {12, 7, 88, 44}, 12 + 88 + 8},
      {"tall text", {100, 60}, {200, 100}, 24 + 88 + 8 + 100, 14 + 60, {12, 15, 88, 44}, 12 + 88 + 8},
      {"logo one pixel high", {100, 30}, {200, 1}, 24 + 100, 14 + 30, {}, 12},
      {"logo narrowed to 0.35 W", {0, 0}, {1000, 10}, 24 + 448, 14 + 44, {12, 7, 448, 44}, 12 + 448},
      {"neither", {0, 0}, {}, 24, 14, {}, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto layout = WatermarkBadge::layout(1280, 720, WatermarkCorner::topLeft, 1, row.text, row.logo);
    const QRectF box = layout.box;
    EXPECT_NEAR(box.width(), row.boxWidth, 1e-9);
    EXPECT_NEAR(box.height(), row.boxHeight, 1e-9);
    // The corner radius is 0.28 of the box height in every row.
    EXPECT_NEAR(layout.cornerRadius, 0.28 * row.boxHeight, 1e-9);
    EXPECT_EQ(layout.logo.isEmpty(), row.logoRect.isEmpty());
    if (!row.logoRect.isEmpty()) expectRect(layout.logo.translated(-box.topLeft()), row.logoRect);
    EXPECT_NEAR(layout.textOrigin.x() - box.left(), row.textX, 1e-9);
    // Text is centred vertically in the box.
    EXPECT_NEAR(layout.textOrigin.y() - box.top(), (row.boxHeight - row.text.height()) / 2, 1e-9);
  }
}

TEST(WatermarkBadge, paddingLogoAndGapFollowTheScale) {
  // At scale 1.5: padding 18 a side (36), 7 × 1.5 × 2 = 21, logo 66 high → 132 wide, gap 12.
  const auto layout = WatermarkBadge::layout(1920, 1080, WatermarkCorner::topLeft, 1.5, {100, 30}, {200, 100});
  EXPECT_NEAR(layout.box.width(), 36 + 132 + 12 + 100, 1e-9);
  EXPECT_NEAR(layout.box.height(), 21 + 66, 1e-9);
  // layout takes the scale as given, even 0.5, which is below scale's own lower clamp.
  const auto small = WatermarkBadge::layout(640, 360, WatermarkCorner::topLeft, 0.5, {0, 0}, {200, 100});
  EXPECT_NEAR(small.logo.height(), 24, 1e-9);  // 44 s lifted to 24
}

TEST(WatermarkBadge, boxSitsAMarginAwayFromItsCorner) {
  // Box 124x44 is the 100x30 text plus padding; the right and bottom corners subtract box size and
  // margin from the frame size.
  const double m = 0.028 * 720;  // 20.16
  struct Row {
    WatermarkCorner corner;
    QPointF topLeft;
  };
  const Row rows[] = {{WatermarkCorner::bottomRight, {1280 - m - 124, 720 - m - 44}},
                      {WatermarkCorner::bottomLeft, {m, 720 - m - 44}},
                      {WatermarkCorner::topRight, {1280 - m - 124, m}},
                      {WatermarkCorner::topLeft, {m, m}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(rawValue(row.corner).toStdString());
    const auto layout = WatermarkBadge::layout(1280, 720, row.corner, 1, {100, 30}, {});
    expectRect(layout.box, {row.topLeft, QSizeF(124, 44)});
  }
  // 0.028 × 360 would be 10.08, yet the margin here is 18.
  EXPECT_NEAR(WatermarkBadge::margin(640, 360), 18, 1e-9);
}

TEST(WatermarkBadge, cacheKeyTakesTheIntegerPartsAndKeepsTextsUntrimmed) {
  struct Row {
    QString text, logo;
    WatermarkCorner corner;
    double opacity, percent;
    QString key;
  };
  // Opacity times 100 and the scale percent are cut to integers toward zero: 0.78 → 78, 137.9 →
  // 137, 0.29 → 28 because 0.29 × 100 is just under 29 in double, and -0.1 and -0.5 both become 0
  // without a sign. NaN and infinities appear as nan, inf and -inf, and 1e30 appears as the exact
  // integer of its double. Texts and the logo path are kept untrimmed, with %1 as written.
  const Row rows[] = {
      {u"Brivora"_s, {}, WatermarkCorner::topRight, 0.78, 100, u"1280x720|Brivora||topRight|78|100"_s},
      {u" 솔바네 "_s, u"/a b.png"_s, WatermarkCorner::bottomLeft, 0.5, 137.9,
       u"1280x720| 솔바네 |/a b.png|bottomLeft|50|137"_s},
      {u"%1"_s, u"%2"_s, WatermarkCorner::topLeft, 0.29, 10, u"1280x720|%1|%2|topLeft|28|10"_s},
      {{}, {}, WatermarkCorner::bottomRight, -0.001, -0.5, u"1280x720|||bottomRight|0|0"_s},
      {{}, {}, WatermarkCorner::bottomRight, nan, inf, u"1280x720|||bottomRight|nan|inf"_s},
      {{},
       {},
       WatermarkCorner::bottomRight,
       -inf,
       1e30,
       u"1280x720|||bottomRight|-inf|1000000000000000019884624838656"_s},
  };
  for (const Row& row : rows) {
    WatermarkConfig config;
    config.customText = row.text;
    config.logoImagePath = row.logo;
    config.corner = row.corner;
    config.opacity = row.opacity;
    config.scalePercent = row.percent;
    EXPECT_EQ(WatermarkBadge::cacheKey(1280, 720, config), row.key);
  }
}

TEST(WatermarkBadge, textOnlyBadgeIsTheMeasuredTextWithPadding) {
  const QString text = u"Brivora 솔바네"_s;
  // With scale 1 at 1280x720 the badge font is 21 pt bold.
  const QSizeF measured = CardCanvas::textSize(CardCanvas::systemFont(21, QFont::Bold), text);
  const auto badge = WatermarkBadge::render(1280, 720, textWatermark(text));
  ASSERT_TRUE(badge);
  const auto layout = WatermarkBadge::layout(1280, 720, WatermarkCorner::topRight, 1, measured, {});
  EXPECT_NEAR(layout.box.width(), 24 + measured.width(), 1e-9);
  // The image covers the box and the reach of the text shadow, inside the picture.
  const QRect covered(badge->position, badge->image.size());
  EXPECT_TRUE(covered.contains(layout.box.toAlignedRect()));
  EXPECT_TRUE(QRect(0, 0, 1280, 720).contains(covered));
  // The image reaches beyond the box by the shadow's spread but stays within the box width plus 18
  // px.
  EXPECT_LE(covered.width(), layout.box.width() + 2 * 8 + 2);
}

TEST(WatermarkBadge, notANumberOrInfiniteSettingsStillDraw) {
  WatermarkConfig config = textWatermark(u"Brivora"_s);
  // Each pair mixes NaN or an infinity for opacity with one for scale.
  for (const auto& [opacity, percent] : {std::pair{nan, nan}, std::pair{inf, -inf}, std::pair{-inf, inf}}) {
    config.opacity = opacity;
    config.scalePercent = percent;
    const auto badge = WatermarkBadge::render(1280, 720, config);
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->image.isNull());
  }
}

class WatermarkBadgeWithLogo : public IsolatedEnvironment {
 protected:
  // Every call writes to the same logo.png under root(), replacing the last one.
  QString writeLogo(QSize size, QColor color) {
    QImage logo(size, QImage::Format_ARGB32);
    logo.fill(color);
    const QString path = root() + u"/logo.png"_s;
    EXPECT_TRUE(logo.save(path));
    return path;
  }
};

TEST_F(WatermarkBadgeWithLogo, logoIsStretchedIntoItsPlaceAtTheOpacity) {
  WatermarkConfig config;
  config.isEnabled = true;
  // Spaces before and a newline after the path test that it is trimmed before loading.
  config.logoImagePath = u"  "_s + writeLogo({200, 100}, Qt::red) + u"\n"_s;  // trimmed before loading
  config.opacity = 1;
  const auto badge = WatermarkBadge::render(1280, 720, config);
  ASSERT_TRUE(badge);
  // No text (the default), so the box is 24 + 88 wide for the 200x100 logo shrunk to 88x44.
  const auto layout = WatermarkBadge::layout(1280, 720, config.corner, 1, {0, 0}, {200, 100});
  EXPECT_NEAR(layout.box.width(), 24 + 88, 1e-9);
  const QPoint inLogo = layout.logo.center().toPoint() - badge->position;
  EXPECT_TRUE(colorNear(pixelAt(badge->image, inLogo.x(), inLogo.y()), qRgb(255, 0, 0), 1));
  // At opacity 1 the logo's middle stays fully opaque red, the box fill not mixed in.
  EXPECT_EQ(qAlpha(badge->image.pixel(inLogo)), 255);
}

TEST_F(WatermarkBadgeWithLogo, aFileThatIsNotAnImageGivesNoLogo) {
  const QString path = root() + u"/not-an-image.png"_s;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A .png name with text content, which fails to load as an image.
  file.write("text");
  file.close();
  WatermarkConfig config = textWatermark(u"Brivora"_s);
  config.logoImagePath = path;
  const auto withBrokenLogo = WatermarkBadge::render(1280, 720, config);
  const auto textOnly = WatermarkBadge::render(1280, 720, textWatermark(u"Brivora"_s));
  ASSERT_TRUE(withBrokenLogo && textOnly);
  // A logo that fails to load leaves exactly the text-only badge: same pixels, same place.
  EXPECT_EQ(withBrokenLogo->image, textOnly->image);
  EXPECT_EQ(withBrokenLogo->position, textOnly->position);
}

// Saved for a look with the eyes, over a light picture so the box shows.
TEST_F(WatermarkBadgeWithLogo, savesAsPng) {
  // An orange disc on a transparent square, which shows whether the logo's alpha is kept.
  QImage logo(120, 120, QImage::Format_ARGB32_Premultiplied);
  logo.fill(Qt::transparent);
  {
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 140, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(logo.rect());
  }
  const QString logoPath = root() + u"/round-logo.png"_s;
  ASSERT_TRUE(logo.save(logoPath));
  WatermarkConfig config = textWatermark(u"Brivora 솔바네"_s);
  config.logoImagePath = logoPath;
  config.corner = WatermarkCorner::bottomRight;
  const auto badge = WatermarkBadge::render(1280, 720, config);
  ASSERT_TRUE(badge);
  QImage picture(1280, 720, QImage::Format_RGB32);
  // A light grey-blue picture, against which the dark box stands out.
  picture.fill(qRgb(150, 170, 190));
  QPainter(&picture).drawImage(badge->position, badge->image);
  const QString path = root() + u"/watermark.png"_s;
  ASSERT_TRUE(picture.save(path));
  EXPECT_EQ(QImage(path).size(), QSize(1280, 720));
}

}  // namespace
