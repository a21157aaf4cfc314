/*
 * Pins the annotation model's plain values and rules without drawing anything. It covers exact raw
 * strings, icons and language-dependent titles for tools, the raw strings and ink and swatch
 * colours for ink colours, and the timing curves for click ripples, laser segments and keystroke
 * text. It also checks how a scene caps, expires and clears what it holds. Fixture tests run
 * inside IsolatedEnvironment, while the free-standing timing and scene tests only call static
 * timing functions or use a local scene.
 */
#include "IsolatedEnvironment.h"

#include "core/Localization.h"
#include "core/StringEnum.h"
#include "overlay/annotation/AnnotationInkColor.h"
#include "overlay/annotation/AnnotationScene.h"
#include "overlay/annotation/AnnotationTiming.h"
#include "overlay/annotation/AnnotationToolMode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AnnotationModelTest : public IsolatedEnvironment {};

}  // namespace

TEST_F(AnnotationModelTest, toolsAndColoursComeFromTheirExactRawValues) {
  EXPECT_EQ(fromRawValue<AnnotationToolMode>(u"pen"_s), AnnotationToolMode::pen);
  // Matching is case-sensitive, and an empty string matches no colour; both cases give nullopt.
  EXPECT_EQ(fromRawValue<AnnotationToolMode>(u"Pen"_s), std::nullopt);
  EXPECT_EQ(fromRawValue<AnnotationInkColor>(u"cyan"_s), AnnotationInkColor::cyan);
  EXPECT_EQ(fromRawValue<AnnotationInkColor>(u""_s), std::nullopt);
  QStringList tools;
  // allCases takes a value only to pick the enum; the expected list fixes both the raw strings and
  // their order.
  for (AnnotationToolMode tool : allCases(AnnotationToolMode{})) tools << rawValue(tool);
  EXPECT_EQ(tools, QStringList({u"cursor"_s, u"laser"_s, u"highlighter"_s, u"pen"_s, u"arrow"_s, u"rect"_s}));
  QStringList icons;
  for (AnnotationToolMode tool : allCases(AnnotationToolMode{})) icons << iconName(tool);
  // There is one icon per tool, in the same order as the raw values above.
  EXPECT_EQ(icons, QStringList({u"cursorarrow"_s, u"light.max"_s, u"highlighter"_s, u"pencil.tip"_s,
                                u"arrow.up.right"_s, u"rectangle"_s}));
}

TEST_F(AnnotationModelTest, shortTitlesFollowTheInterfaceLanguageAtEachUse) {
  // shortTitle reads the current language on every call, so switching between calls changes the
  // result with nothing rebuilt.
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(shortTitle(AnnotationToolMode::rect), u"박스"_s);
  EXPECT_EQ(shortTitle(AnnotationToolMode::highlighter), u"형광펜"_s);
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(shortTitle(AnnotationToolMode::rect), u"Box"_s);
  EXPECT_EQ(shortTitle(AnnotationToolMode::highlighter), u"Highlight"_s);
}

TEST_F(AnnotationModelTest, inkAndSwatchColoursDifferByAShade) {
  struct Row {
    AnnotationInkColor colour;
    QColor ink;
    QColor swatch;
  };
  // Each swatch differs from its ink by 0.02 in one or two channels; for example, red's green and
  // blue go from 0.24 and 0.28 to 0.26 and 0.30. The comparison is exact QColor equality, so the
  // code's constants must match these at QColor's stored precision.
  const Row rows[] = {
      {AnnotationInkColor::red, QColor::fromRgbF(1.0f, 0.24f, 0.28f), QColor::fromRgbF(1.0f, 0.26f, 0.30f)},
      {AnnotationInkColor::yellow, QColor::fromRgbF(1.0f, 0.88f, 0.16f), QColor::fromRgbF(1.0f, 0.88f, 0.18f)},
      {AnnotationInkColor::green, QColor::fromRgbF(0.20f, 0.94f, 0.48f), QColor::fromRgbF(0.22f, 0.94f, 0.48f)},
      {AnnotationInkColor::cyan, QColor::fromRgbF(0.20f, 0.84f, 1.0f), QColor::fromRgbF(0.22f, 0.84f, 1.0f)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(inkColor(row.colour), row.ink) << rawValue(row.colour).toStdString();
    EXPECT_EQ(swatchColor(row.colour), row.swatch) << rawValue(row.colour).toStdString();
  }
}

TEST(AnnotationTiming, rippleCurvesAreLinearInTheirProgress) {
  struct Row {
    double age;
    double alpha, radius, lineWidth;
    std::optional<double> dotAlpha;
  };
  // The rows follow progress p = age / 0.55, clamped to 0..1. Alpha is 0.92 × (1 − p), radius is 8
  // + 36p, line width is 4.2 × (1 − p/2), and a dot at 0.45 of the alpha appears only before p
  // passes 0.45. At age 0.11, p = 0.2 gives radius 15.2 and line width 3.78. At 0.25, p ≈ 0.4545,
  // so the dot is gone. Negative ages clamp to p = 0, and ages from 0.55 on clamp to p = 1.
  const Row rows[] = {
      {-0.2, 0.92, 8, 4.2, 0.92 * 0.45},
      {0, 0.92, 8, 4.2, 0.92 * 0.45},
      {0.11, 0.92 * 0.8, 8 + 36 * 0.2, 4.2 * 0.9, 0.92 * 0.8 * 0.45},
      {0.25, 0.92 * (1 - 0.25 / 0.55), 8 + 36 * 0.25 / 0.55, 4.2 * (1 - 0.5 * 0.25 / 0.55), std::nullopt},  // past 0.45: no dot
      {0.55, 0, 44, 2.1, std::nullopt},
      {2.0, 0, 44, 2.1, std::nullopt},
  };
  for (const Row& row : rows) {
    const auto look = AnnotationTiming::rippleLook(row.age);
    EXPECT_NEAR(look.alpha, row.alpha, 1e-9) << row.age;
    EXPECT_NEAR(look.radius, row.radius, 1e-9) << row.age;
    EXPECT_NEAR(look.lineWidth, row.lineWidth, 1e-9) << row.age;
    ASSERT_EQ(look.dotAlpha.has_value(), row.dotAlpha.has_value()) << row.age;
    if (row.dotAlpha) {
      EXPECT_NEAR(*look.dotAlpha, *row.dotAlpha, 1e-9) << row.age;
    }
  }
}

TEST(AnnotationTiming, laserSegmentsFadeOverTheSampleLifeAndKeystrokesAfterAPause) {
  struct Row {
    double age;
    double laser;
    double keystroke;
  };
  // The laser strength is 1 at ages up to zero and 1 − age/1.4 after, so 0.7 gives 0.5. Keystroke
  // text holds full opacity until 1.25 and then fades linearly over 0.4, so 1.45 gives 1 − 0.2/0.4
  // = 0.5 and 1.642 gives 0.02.
  const Row rows[] = {
      {-1, 1, 1}, {0, 1, 1}, {0.7, 0.5, 1}, {1.25, 1 - 1.25 / 1.4, 1},
      {1.372, 0.02, 1 - 0.122 / 0.4}, {1.45, 1 - 1.45 / 1.4, 0.5}, {1.642, 1 - 1.642 / 1.4, 0.02},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(AnnotationTiming::laserSegmentStrength(row.age), row.laser, 1e-9) << row.age;
    EXPECT_NEAR(AnnotationTiming::keystrokeOpacity(row.age), row.keystroke, 1e-9) << row.age;
  }
}

TEST(AnnotationScene, seventeenClicksKeepTheSixteenNewest) {
  AnnotationScene scene;
  std::vector<QUuid> ids;
  for (int i = 0; i < 17; ++i) {
    // Stamps 0.01 apart keep the ripples in creation order; the id is read from the event before
    // adding so it can be matched afterwards.
    ClickRippleEvent ripple{.point = QPointF(i, i), .createdAt = 100 + i * 0.01};
    ids.push_back(ripple.id);
    scene.addClickRipple(ripple);
  }
  // At the cap of 16 the oldest goes first, so ids[0] is dropped and ids[1] becomes the front.
  ASSERT_EQ(scene.clickRipples.size(), 16u);
  EXPECT_EQ(scene.clickRipples.front().id, ids[1]);
  EXPECT_EQ(scene.clickRipples.back().id, ids[16]);
}

TEST(AnnotationScene, expiryDropsByAgeAndKeepsOrder) {
  AnnotationScene scene;
  for (double created : {10.0, 10.3, 10.5}) scene.addClickRipple({.createdAt = created});
  for (double stamp : {9.3, 9.5, 10.6}) scene.laserPoints.push_back({QPointF(), stamp});
  scene.latestKeystrokeLabel = u"Super+C"_s;
  scene.latestKeystrokeTime = 9.4;

  // At 10.84 the ripple ages are 0.84, 0.54 and 0.34, so only the first passes 0.55. The laser
  // ages are 1.54, 1.34 and 0.24, so only the first passes 1.4. The keystroke age of 1.44 stays
  // under 1.65.
  scene.removeExpired(10.84);  // ripples older than 0.55, samples older than 1.4, text older than 1.65

  ASSERT_EQ(scene.clickRipples.size(), 2u);
  EXPECT_DOUBLE_EQ(scene.clickRipples[0].createdAt, 10.3);
  EXPECT_DOUBLE_EQ(scene.clickRipples[1].createdAt, 10.5);
  ASSERT_EQ(scene.laserPoints.size(), 2u);
  EXPECT_DOUBLE_EQ(scene.laserPoints[0].timestamp, 9.5);
  EXPECT_DOUBLE_EQ(scene.laserPoints[1].timestamp, 10.6);
  EXPECT_TRUE(scene.latestKeystrokeLabel);
  // Now the keystroke age is 1.66, just past 1.65, so the label is cleared.
  scene.removeExpired(11.06);
  EXPECT_FALSE(scene.latestKeystrokeLabel);
}

TEST(AnnotationScene, clearingDrawingsLeavesRipplesAndKeystrokeText) {
  AnnotationScene scene;
  scene.completedStrokes.push_back({.points = {QPointF(1, 1)}});
  scene.activeStroke = AnnotationStroke{.points = {QPointF(2, 2)}};
  scene.laserPoints.push_back({QPointF(), 1});
  scene.activeLaserHead = QPointF(3, 3);
  scene.addClickRipple({.createdAt = 1});
  scene.latestKeystrokeLabel = u"F5"_s;

  scene.clearDrawings();

  EXPECT_TRUE(scene.completedStrokes.empty());
  EXPECT_FALSE(scene.activeStroke);
  EXPECT_TRUE(scene.laserPoints.empty());
  EXPECT_FALSE(scene.activeLaserHead);
  EXPECT_EQ(scene.clickRipples.size(), 1u);
  EXPECT_TRUE(scene.latestKeystrokeLabel);
}

TEST(AnnotationScene, theLaserHeadAloneIsNothingToRender) {
  AnnotationScene scene;
  scene.activeLaserHead = QPointF(5, 5);
  // A laser head alone draws nothing; turning on the halo flag makes the same scene renderable
  // even though no cursor point was set here.
  EXPECT_FALSE(scene.isRenderable());
  scene.isCursorHaloEnabled = true;
  EXPECT_TRUE(scene.isRenderable());
}
