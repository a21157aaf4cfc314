/*
 * Renders annotation scenes into transparent images through AnnotationPainter and checks pixels
 * for each tool's shape and colour, drag direction, highlighter overlap, effect colours at given
 * ages, keystroke box placement and fade, strokes spanning screens, and coverage. drawAllElements
 * takes a sink, so the same walk over a scene can either fill pixels through a PainterSink over a
 * QPainter or collect a region through a CoverageSink. The last test compares those two results.
 * Every render uses the fixed clock now, so each age is now minus an element's stamp.
 */
#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/CoverageSink.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A 200 × 200 viewport at the root origin: a global point shows where it is.
const QRectF viewport(0, 0, 200, 200);
constexpr double now = 500;
// This is the same value the model test expects from inkColor for yellow, and it is the default
// colour for stroke().
const QColor yellowInk = QColor::fromRgbF(1.0f, 0.88f, 0.16f);

// The image takes the view's size and starts fully transparent, so any nonzero alpha afterwards
// was painted by the scene. The view rectangle is in global coordinates and decides which part of
// the scene lands in the image.
QImage render(const AnnotationScene& scene, const QRectF& view = viewport) {
  QImage image(view.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PainterSink sink(painter);
  AnnotationPainter::drawAllElements(scene, view, now, sink);
  return image;
}

AnnotationStroke stroke(AnnotationStroke::Kind kind, std::vector<QPointF> points, QColor colour = yellowInk) {
  return {.kind = kind, .color = colour, .points = std::move(points)};
}

// The colour at the pixel, unpremultiplied, as 0-255 channels.
::testing::AssertionResult isColour(const QImage& image, int x, int y, const QColor& expected, int tolerance = 3) {
  // pixelColor returns unpremultiplied channels, so translucent paint compares against the colour
  // it was drawn with rather than a darkened one.
  const QColor actual = image.pixelColor(x, y);
  // Two fully transparent pixels match whatever their colour channels hold, since those channels
  // carry nothing at zero alpha.
  const bool transparentBoth = actual.alpha() == 0 && expected.alpha() == 0;
  // Otherwise every channel, alpha included, must lie within the tolerance, which is 3 of 255 by
  // default.
  if (transparentBoth || (std::abs(actual.red() - expected.red()) <= tolerance &&
                          std::abs(actual.green() - expected.green()) <= tolerance &&
                          std::abs(actual.blue() - expected.blue()) <= tolerance &&
                          std::abs(actual.alpha() - expected.alpha()) <= tolerance)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgba(" << actual.red() << ", "
                                       << actual.green() << ", " << actual.blue() << ", " << actual.alpha()
                                       << "), expected rgba(" << expected.red() << ", " << expected.green() << ", "
                                       << expected.blue() << ", " << expected.alpha() << ")";
}

QColor rgba(double r, double g, double b, double a) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

const QColor clear(0, 0, 0, 0);

}  // namespace

TEST(AnnotationPainter, eachToolPaintsItsShapeInItsColour) {
  struct Probe {
    QPoint at;
    QColor colour;
  };
  struct Row {
    const char* name;
    AnnotationStroke stroke;
    std::vector<Probe> probes;
  };
  const QColor translucentYellow = rgba(1.0, 0.88, 0.16, 0.42);
  // The pen is clear 4 pixels off its line, and the highlighter is painted at 9 but clear at 13,
  // which bounds their half widths. The arrow's wings, 18 long at 30° from the head at 120, end
  // near x 104 and y 100 ± 9, so (112, 96) lies on the upper wing. The 8-long arrow is clear at
  // (101, 96), where full-size wings from its head would pass. The box is an outline, clear 6
  // pixels inside its left edge.
  const Row rows[] = {
      {"pen", stroke(AnnotationStroke::Kind::pen, {{20, 100}, {180, 100}}),
       {{{100, 100}, yellowInk}, {{100, 104}, clear}, {{10, 100}, clear}}},
      {"highlighter", stroke(AnnotationStroke::Kind::highlighter, {{20, 100}, {180, 100}}, translucentYellow),
       {{{100, 100}, translucentYellow}, {{100, 109}, translucentYellow}, {{100, 113}, clear}}},
      // Tail at (20, 100), head at (120, 100): wings 18 long at ±30° behind the head.
      {"arrow", stroke(AnnotationStroke::Kind::arrow, {{20, 100}, {120, 100}}),
       {{{70, 100}, yellowInk}, {{112, 96}, yellowInk}, {{112, 104}, yellowInk}, {{125, 100}, clear}}},
      {"short arrow", stroke(AnnotationStroke::Kind::arrow, {{100, 100}, {108, 100}}),
       {{{104, 100}, yellowInk}, {{101, 96}, clear}, {{101, 104}, clear}}},
      {"box", stroke(AnnotationStroke::Kind::rect, {{50, 50}, {150, 150}}),
       {{{50, 100}, yellowInk}, {{150, 100}, yellowInk}, {{100, 50}, yellowInk}, {{100, 150}, yellowInk},
        {{100, 100}, clear}, {{56, 100}, clear}}},
  };
  for (const Row& row : rows) {
    AnnotationScene scene;
    scene.completedStrokes.push_back(row.stroke);
    const QImage image = render(scene);
    for (const Probe& probe : row.probes) {
      EXPECT_TRUE(isColour(image, probe.at.x(), probe.at.y(), probe.colour)) << row.name;
    }
  }
}

TEST(AnnotationPainter, aBoxDrawsTheSameWhicheverWayItWasDragged) {
  AnnotationScene downRight;
  downRight.completedStrokes.push_back(stroke(AnnotationStroke::Kind::rect, {{40, 40}, {170, 170}}));
  AnnotationScene upLeft;
  upLeft.completedStrokes.push_back(stroke(AnnotationStroke::Kind::rect, {{170, 170}, {40, 40}}));
  // Opposite corners given in either order produce an identical image.
  EXPECT_EQ(render(downRight), render(upLeft));
}

TEST(AnnotationPainter, aHighlighterCrossingItselfKeepsOneTintWhileSeparateStrokesDeepen) {
  const QColor translucentYellow = rgba(1.0, 0.88, 0.16, 0.42);
  AnnotationScene crossing;
  crossing.completedStrokes.push_back(
      stroke(AnnotationStroke::Kind::highlighter, {{20, 100}, {180, 100}, {100, 20}, {100, 180}}, translucentYellow));
  // Crossing itself at (100, 100), one stroke still shows alpha 0.42 there, so a stroke's own
  // overlaps are not composited twice.
  EXPECT_TRUE(isColour(render(crossing), 100, 100, translucentYellow));

  AnnotationScene twoStrokes;
  twoStrokes.completedStrokes.push_back(
      stroke(AnnotationStroke::Kind::highlighter, {{20, 100}, {180, 100}}, translucentYellow));
  twoStrokes.completedStrokes.push_back(
      stroke(AnnotationStroke::Kind::highlighter, {{100, 20}, {100, 180}}, translucentYellow));
  // Two separate strokes composite over each other: 0.42 over 0.42 gives 1 − 0.58² ≈ 0.66, about
  // 169 of 255 against 107, well past the margin of 40.
  EXPECT_GT(render(twoStrokes).pixelColor(100, 100).alpha(), translucentYellow.alpha() + 40);
}

TEST(AnnotationPainter, effectsPaintTheirColoursAtTheirAges) {
  struct Row {
    const char* name;
    std::function<void(AnnotationScene&)> setUp;
    QPoint at;
    QColor colour;
  };
  // The halo tints its cursor point but not 26 pixels below it. A new ripple at age zero has its
  // ring at radius 8 with alpha 0.92 and its centre dot at 0.92 × 0.45, matching rippleLook; right
  // clicks change only the colour. At age 0.3, progress is 0.3 / 0.55 ≈ 0.55, past the dot's
  // limit, and the ring has moved out to about 27.6, so the centre is clear.
  const Row rows[] = {
      {"halo fill", [](AnnotationScene& s) { s.isCursorHaloEnabled = true, s.currentCursorGlobalPoint = {100, 100}; },
       {100, 100}, rgba(1.0, 0.9, 0.18, 0.28)},
      {"halo outside", [](AnnotationScene& s) { s.isCursorHaloEnabled = true, s.currentCursorGlobalPoint = {100, 100}; },
       {100, 126}, clear},
      {"halo off", [](AnnotationScene& s) { s.currentCursorGlobalPoint = {100, 100}; }, {100, 100}, clear},
      {"new left-click ring", [](AnnotationScene& s) { s.addClickRipple({.point = {100, 100}, .createdAt = now}); },
       {108, 100}, rgba(1.0, 0.72, 0.16, 0.92)},
      {"new right-click ring",
       [](AnnotationScene& s) { s.addClickRipple({.point = {100, 100}, .isRightClick = true, .createdAt = now}); },
       {108, 100}, rgba(0.22, 0.85, 1.0, 0.92)},
      {"new ripple dot", [](AnnotationScene& s) { s.addClickRipple({.point = {100, 100}, .createdAt = now}); },
       {100, 100}, rgba(1.0, 0.72, 0.16, 0.92 * 0.45)},
      {"ripple dot gone", [](AnnotationScene& s) { s.addClickRipple({.point = {100, 100}, .createdAt = now - 0.3}); },
       {100, 100}, clear},
      {"laser segment",
       [](AnnotationScene& s) {
         // Two samples with the same fresh stamp give a full-strength segment with alpha 0.85
         // midway; a single sample has no segment to draw.
         s.laserPoints = {{{20, 100}, now}, {{180, 100}, now}};
       },
       {60, 100}, rgba(1.0, 0.16, 0.24, 0.85)},
      {"faded laser segment",
       [](AnnotationScene& s) {
         // At age 1.38 the strength is 1 − 1.38/1.4 ≈ 0.014, and the probe expects nothing
         // painted.
         s.laserPoints = {{{20, 100}, now - 1.38}, {{180, 100}, now - 1.38}};
       },
       {60, 100}, clear},
      {"single laser sample", [](AnnotationScene& s) { s.laserPoints = {{{60, 100}, now}}; }, {60, 100}, clear},
      {"laser head core", [](AnnotationScene& s) { s.activeLaserHead = QPointF(100, 100); }, {100, 100},
       rgba(1.0, 0.95, 0.95, 1.0)},
      {"laser head glow", [](AnnotationScene& s) { s.activeLaserHead = QPointF(100, 100); }, {110, 100},
       rgba(1.0, 0.15, 0.22, 0.38)},
  };
  for (const Row& row : rows) {
    AnnotationScene scene;
    row.setUp(scene);
    // Each row renders its own fresh scene, so effects never mix between rows.
    EXPECT_TRUE(isColour(render(scene), row.at.x(), row.at.y(), row.colour)) << row.name;
  }
}

TEST(AnnotationPainter, theKeystrokeBoxSitsAboveTheFocusBottomButNeverTooLow) {
  const AnnotationPainter::Viewport view{QRectF(0, 0, 400, 300)};
  struct Row {
    QRectF focus;
    QRectF box;  // y down inside the viewport
  };
  const Row rows[] = {
      // Centred on the focus, its bottom 46 above the focus's bottom.
      {QRectF(100, 50, 200, 200), QRectF(200 - 46, 250 - 46 - 38, 92, 38)},
      // A focus whose bottom lies below the viewport: 36 above the viewport's bottom.
      {QRectF(0, -100, 400, 600), QRectF(200 - 46, 300 - 36 - 38, 92, 38)},
  };
  for (const Row& row : rows) {
    // Text 40 × 20 gives a 92 × 38 box centred on the focus, with its left edge at 200 − 46 = 154.
    // Its bottom sits 46 above the focus bottom, at 250 − 46 = 204, unless that would lie lower
    // than 36 above the viewport bottom. The tall focus ends at 500, so 454 is replaced by 300 −
    // 36 = 264.
    EXPECT_EQ(AnnotationPainter::keystrokeBox(QSizeF(40, 20), row.focus, view), row.box);
  }
  // Text 120 wide gets a box 154 wide, 34 beyond its text, while 40-wide text got 92, so the width
  // is not the text plus one fixed margin.
  EXPECT_EQ(AnnotationPainter::keystrokeBox(QSizeF(120, 20), QRectF(0, 0, 400, 300), view).width(), 154);
}

TEST(AnnotationPainter, theKeystrokeTextFadesAndShowsOnlyWhereTheFocusIs) {
  struct Row {
    double age;
    std::optional<QRectF> focus;
    bool drawn;
  };
  // The text is drawn through age 1.642 and gone at 1.643, as keystrokeOpacity falls to about
  // 0.02, and a negative age still draws. A focus lying entirely right of this 200-wide viewport
  // hides the text, while one overlapping the viewport shows it.
  const Row rows[] = {
      {0, std::nullopt, true},      {1.2, std::nullopt, true},  {1.6, std::nullopt, true},
      {1.643, std::nullopt, false}, {-0.5, std::nullopt, true}, {0, QRectF(300, 100, 100, 100), false},
      {0, QRectF(150, 100, 100, 100), true},
  };
  for (const Row& row : rows) {
    AnnotationScene scene;
    scene.latestKeystrokeLabel = u"Super+C"_s;
    scene.latestKeystrokeTime = now - row.age;
    scene.captureFocusRect = row.focus;
    const QImage image = render(scene);
    int painted = 0;
    // Every pixel with any alpha counts, so even faint text counts as drawn.
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) painted += image.pixelColor(x, y).alpha() > 0;
    }
    EXPECT_EQ(painted > 0, row.drawn) << row.age;
  }
  // With no focus, the viewport's centre 100 and bottom 200 place the box. The probe at (60, 134)
  // is 40 left of centre and 20 above the box bottom at 154, inside the dark fill, and is checked
  // with a looser tolerance of 6.
  AnnotationScene fresh;
  fresh.latestKeystrokeLabel = u"Super+C"_s;
  fresh.latestKeystrokeTime = now;
  // The box's dark fill left of the text, its bottom 46 above the viewport's.
  EXPECT_TRUE(isColour(render(fresh), 100 - 40, 200 - 46 - 20, rgba(0.08, 0.10, 0.15, 0.84), 6));
}

TEST(AnnotationPainter, aStrokeOverTwoScreensShowsOnEachTranslatedByItsOrigin) {
  AnnotationScene scene;
  // The stroke runs from global x 150 to 250, across the boundary at 200 between the two views.
  scene.completedStrokes.push_back(stroke(AnnotationStroke::Kind::pen, {{150, 100}, {250, 100}}));
  const QImage left = render(scene, QRectF(0, 0, 200, 200));
  const QImage right = render(scene, QRectF(200, 0, 200, 200));
  EXPECT_TRUE(isColour(left, 190, 100, yellowInk));
  // In the right view, global x 240 becomes local 40, while local 60 is global 260, past the
  // stroke's end at 250.
  EXPECT_TRUE(isColour(right, 40, 100, yellowInk));
  EXPECT_TRUE(isColour(right, 60, 100, clear));

  // Screens of other heights, not top-aligned: the stroke keeps its place
  // relative to each screen's top left.
  const QImage tallerRight = render(scene, QRectF(200, -100, 200, 400));
  // This view's top at −100 puts global y 100 at local y 200.
  EXPECT_TRUE(isColour(tallerRight, 40, 200, yellowInk));
  EXPECT_TRUE(isColour(tallerRight, 40, 100, clear));
  const QImage lowerLeft = render(scene, QRectF(100, 60, 100, 50));
  // This view starts at (100, 60), so global (170, 100) becomes local (70, 40), and local y 10 is
  // global 70, off the stroke.
  EXPECT_TRUE(isColour(lowerLeft, 70, 40, yellowInk));
  EXPECT_TRUE(isColour(lowerLeft, 70, 10, clear));
}

TEST(AnnotationPainter, theCoverageHoldsEveryPaintedPixelAndLittleElse) {
  AnnotationScene scene;
  // A long diagonal, an arrow, a ripple 0.1 old and fresh keystroke text give the coverage varied
  // shapes to bound.
  scene.completedStrokes.push_back(stroke(AnnotationStroke::Kind::pen, {{10, 190}, {190, 10}}));
  scene.completedStrokes.push_back(stroke(AnnotationStroke::Kind::arrow, {{20, 50}, {90, 50}}));
  scene.addClickRipple({.point = {150, 140}, .createdAt = now - 0.1});
  scene.latestKeystrokeLabel = u"Alt+Super+←"_s;
  scene.latestKeystrokeTime = now;
  const QImage image = render(scene);
  CoverageSink coverage;
  // The same scene, view and clock go to the coverage sink, so both runs see the same elements.
  AnnotationPainter::drawAllElements(scene, viewport, now, coverage);

  int painted = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).alpha() == 0) continue;
      ++painted;
      // Any painted pixel outside the region fails the test at once.
      ASSERT_TRUE(coverage.region().contains(QPoint(x, y))) << x << ", " << y;
    }
  }
  int covered = 0;
  // A QRegion's rectangles do not overlap, so summing their areas clipped to the image counts each
  // covered pixel once.
  for (const QRect& rect : coverage.region()) covered += (rect & image.rect()).width() * (rect & image.rect()).height();
  // The diagonal stroke alone would cover the whole viewport as a rectangle.
  EXPECT_LT(covered, painted * 2);
}
