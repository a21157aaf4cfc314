/*
 * Tests LevelMeterBars through a 120-wide inline meter, with each test's bar levels and other
 * properties spliced into the QML. The expectations show how levels become bars. Values are
 * clamped between a floor and the full height, and NaN is drawn full. Levels from 0.85 up take the
 * peak colour, and all bars are bottom-aligned. Widths either share the meter's width or fall back
 * to three points each. Other tests cover a switched-off meter, a smaller maxBarHeight and an
 * empty list.
 */
#include "ViewFixture.h"

using namespace Qt::StringLiterals;

namespace {

// active matches the activeColor set in the QML below; peak is the lime expected at high levels.
const QColor active = rgba(0.2, 0.4, 1.0);
const QColor peak = rgba(0.78, 0.98, 0.32);

class LevelMeterBarsTest : public ViewFixture {
 protected:
  // A meter 120 wide made with the given properties.
  void meter(const QString& properties) {
    // properties are inserted inside the LevelMeterBars block before its closing braces, so a test
    // passes QML attributes separated by semicolons.
    ASSERT_NO_FATAL_FAILURE(loadInline((uR"(
import QtQuick
import Brivora.Ui
Item {
    required property QtObject vm
    implicitWidth: 120
    implicitHeight: 30
    Rectangle { anchors.fill: parent; color: "#303034" }
    LevelMeterBars {
        objectName: "meter"
        width: 120
        activeColor: Qt.rgba(0.2, 0.4, 1.0, 1)
        )"_s + properties + u"\n    }\n}\n"_s)
                   .toUtf8()));
  }
  QList<QQuickItem*> bars() const { return items("meterBar"); }
};

TEST_F(LevelMeterBarsTest, LevelsAreClampedFloorAndPeakColoured) {
  ASSERT_NO_FATAL_FAILURE(meter(u"bars: [0.12, 0.14, 0.5, 0.849, 0.85, 1.7, -1, NaN]"_s));
  struct Expected {
    double height;
    QColor colour;
  };
  // At full height 16: 0.12 and 0.14 rise to the 2.4 floor (0.15 of 16), 0.5 gives 8, 0.849 stays
  // active while 0.85 turns peak, 1.7 clamps to 16, -1 falls to the floor, and NaN is drawn at 16
  // in peak.
  const Expected expected[] = {{2.4, active}, {2.4, active}, {8, active},  {0.849 * 16, active},
                               {0.85 * 16, peak}, {16, peak},   {2.4, active}, {16, peak}};
  const QList<QQuickItem*> drawn = bars();
  ASSERT_EQ(drawn.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(drawn[i]->height(), expected[i].height, 1e-9) << i;
    EXPECT_THAT(colour(drawn[i]), IsColour(expected[i].colour)) << i;
    // Bottom-aligned: every bar ends on the tallest bar's bottom line.
    EXPECT_DOUBLE_EQ(drawn[i]->y() + drawn[i]->height(), 16) << i;
  }
  EXPECT_DOUBLE_EQ(item("meter")->height(), 16);
}

TEST_F(LevelMeterBarsTest, ASwitchedOffMeterDrawsFaintStubsOnly) {
  // Switched off, every level, even 1.7, is drawn as the 2.4 floor in faint grey.
  ASSERT_NO_FATAL_FAILURE(meter(u"bars: [0.5, 0.9, 1.7]; isOn: false"_s));
  for (QQuickItem* bar : bars()) {
    EXPECT_DOUBLE_EQ(bar->height(), 2.4);
    EXPECT_THAT(colour(bar), IsColour(white(0.18)));
  }
}

TEST_F(LevelMeterBarsTest, TheFullBarHeightFollowsMaxBarHeight) {
  // maxBarHeight 13 sets the full bar and the meter's height, while the floor stays 2.4.
  ASSERT_NO_FATAL_FAILURE(meter(u"bars: [0.14, 1]; maxBarHeight: 13"_s));
  const QList<QQuickItem*> drawn = bars();
  ASSERT_EQ(drawn.size(), 2);
  EXPECT_DOUBLE_EQ(drawn[0]->height(), 2.4);
  EXPECT_DOUBLE_EQ(drawn[1]->height(), 13);
  EXPECT_DOUBLE_EQ(item("meter")->height(), 13);
}

TEST_F(LevelMeterBarsTest, BarsShareTheWidthOrAreThreePointsWide) {
  ASSERT_NO_FATAL_FAILURE(meter(u"bars: [0.5, 0.5, 0.5, 0.5]"_s));
  // Four bars over 120 with three gaps of 2.2 give (120 - 6.6) / 4 = 28.35 each.
  for (QQuickItem* bar : bars()) EXPECT_NEAR(bar->width(), (120 - 3 * 2.2) / 4, 1e-9);

  ASSERT_NO_FATAL_FAILURE(meter(u"bars: [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5]; expandFullWidth: false"_s));
  // Without full width, eight 3-wide bars and seven gaps of 2 give an implicit width of 38.
  EXPECT_DOUBLE_EQ(item("meter")->implicitWidth(), 8 * 3 + 7 * 2);
  for (QQuickItem* bar : bars()) EXPECT_DOUBLE_EQ(bar->width(), 3);
}

TEST_F(LevelMeterBarsTest, AnEmptyListDrawsNoBarAtFullHeight) {
  ASSERT_NO_FATAL_FAILURE(meter(u"bars: []"_s));
  EXPECT_TRUE(bars().isEmpty());
  // An empty list still keeps the meter at its full height of 16.
  EXPECT_DOUBLE_EQ(item("meter")->height(), 16);
}

TEST_F(LevelMeterBarsTest, TheMeterRendersWithoutShaderEffects) {
  ASSERT_NO_FATAL_FAILURE(meter(u"bars: [0.3, 0.6, 0.9, 1.0]"_s));
  EXPECT_LT(blackShare(), 0.05);
  const QImage image = view->grabWindow();
  // The lime of the peak bars is drawn, at the bottom of the row.
  bool lime = false;
  for (int x = 0; x < image.width(); ++x) {
    // Row 14 is scanned across the grab; a pixel counts as lime when green is above 200, red above
    // 150 and blue below 120.
    const QColor pixel = image.pixelColor(x, 14);
    lime = lime || (pixel.green() > 200 && pixel.red() > 150 && pixel.blue() < 120);
  }
  EXPECT_TRUE(lime);
}

}  // namespace
