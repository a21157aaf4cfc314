/*
 * Drives the drawing palette window of a real PresentationOverlayController built on fakes, in
 * English unless a test switches language. SetUp opens the toolbar and keeps the palette window.
 * rectOf finds a control's rect in the palette's current layout, click and hover send synthetic
 * mouse events straight to the window, and rendering paints the palette offscreen for pixel
 * checks. The tests cover the order and sizes of the controls, the first tool and colour, what
 * each button does to the controller, widths that follow the language, and the help tip window
 * that appears once the pointer rests on undo, clear or close.
 */
#include "IsolatedEnvironment.h"
#include "OverlayFakes.h"

#include "core/Localization.h"
#include "overlay/presentation/DrawingPalettePainting.h"
#include "overlay/presentation/DrawingPaletteWindow.h"
#include "overlay/presentation/HelpTipWindow.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/OwnWindowRegistry.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Button = DrawingPaletteLayout::Button;

class DrawingPaletteTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the isolated environment exists before the language is set and
    // the controller reads its settings.
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::en);
    controller = std::make_unique<PresentationOverlayController>(fakes.services());
    // The toolbar is opened before asking for the palette; the cast below relies on that window
    // being a DrawingPaletteWindow.
    controller->setDrawingToolbarOpen(true);
    palette = static_cast<DrawingPaletteWindow*>(controller->paletteWindow());
  }

  // The layout is read afresh on each call, so after a language change the rect follows it; an
  // action not in the layout gives an empty rect.
  QRectF rectOf(const DrawingPaletteLayout::Action& action) const {
    for (const auto& control : palette->layout().controls) {
      if (control.action == action) return control.rect;
    }
    return {};
  }

  void click(const QPointF& at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press carries LeftButton in its held buttons and the release carries none; the global
      // position comes from mapToGlobal.
      QMouseEvent event(type, at, palette->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      // sendEvent delivers at once, so the controller has acted before click returns.
      QCoreApplication::sendEvent(palette, &event);
    }
  }

  // The pointer moves over the palette without a button held.
  void hover(const QPointF& at) {
    QMouseEvent event(QEvent::MouseMove, at, palette->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(palette, &event);
  }

  // The help tip on screen, if one shows.
  static HelpTipWindow* shownTip() {
    // Looks through every top-level window for a HelpTipWindow; one that exists but is hidden
    // counts as no tip.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* tip = qobject_cast<HelpTipWindow*>(window);
      if (tip && tip->isVisible()) return tip;
    }
    return nullptr;
  }

  QImage rendering() const {
    QImage image(palette->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Painted with the controller's current tool and colour, so the image shows what the
    // controller has selected.
    DrawingPalettePainting::paint(painter, palette->layout(), {controller->selectedTool(), controller->selectedColor()},
                                  nullptr);
    return image;
  }

  OverlayFakes fakes;
  std::unique_ptr<PresentationOverlayController> controller;
  DrawingPaletteWindow* palette = nullptr;
};

}  // namespace

TEST_F(DrawingPaletteTest, controlsRunLeftToRightInOneCentredRow) {
  const DrawingPaletteLayout layout = palette->layout();
  std::vector<DrawingPaletteLayout::Action> order;
  // Each control must begin at or right of the previous control's right edge, starting from the
  // capsule's left.
  double previousRight = layout.capsule.left();
  for (const auto& control : layout.controls) {
    order.push_back(control.action);
    EXPECT_GE(control.rect.left(), previousRight);
    EXPECT_DOUBLE_EQ(control.rect.center().y(), layout.capsule.center().y());
    previousRight = control.rect.right();
  }
  // Thirteen controls: six tools, four colours and three buttons.
  const std::vector<DrawingPaletteLayout::Action> expected{
      AnnotationToolMode::cursor, AnnotationToolMode::laser,  AnnotationToolMode::highlighter,
      AnnotationToolMode::pen,    AnnotationToolMode::arrow,  AnnotationToolMode::rect,
      AnnotationInkColor::red,    AnnotationInkColor::yellow, AnnotationInkColor::green,
      AnnotationInkColor::cyan,   Button::undo,               Button::clear,
      Button::close};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(layout.dividers.size(), 2u);
  // 44: the 28 of a button's height plus 16.
  EXPECT_DOUBLE_EQ(layout.capsule.height(), 28 + 16);
  EXPECT_DOUBLE_EQ(layout.capsule.center().x(), palette->width() / 2.0);
  EXPECT_LE(layout.capsule.width(), palette->width());
  EXPECT_EQ(rectOf(Button::undo).size(), QSizeF(28, 28));
  EXPECT_EQ(rectOf(Button::close).size(), QSizeF(26, 28));
  EXPECT_EQ(rectOf(AnnotationInkColor::green).size(), QSizeF(18, 18));
  // Gaps between neighbours: 5 between the red and yellow swatches, 7 between undo and clear.
  EXPECT_DOUBLE_EQ(rectOf(AnnotationInkColor::yellow).left() - rectOf(AnnotationInkColor::red).right(), 5);
  EXPECT_DOUBLE_EQ(rectOf(Button::clear).left() - rectOf(Button::undo).right(), 7);
}

TEST_F(DrawingPaletteTest, onFirstOpeningTheHighlighterIsLitAndTheYellowSwatchRinged) {
  const QImage image = rendering();
  const QRectF highlighter = rectOf(AnnotationToolMode::highlighter);
  const QRectF pen = rectOf(AnnotationToolMode::pen);
  // Just inside the bottom left, past the rounded corner and away from the text.
  EXPECT_EQ(image.pixelColor(QPoint(highlighter.left() + 4, highlighter.bottom() - 2)).rgb(), QColor(255, 214, 10).rgb());
  EXPECT_NE(image.pixelColor(QPoint(pen.left() + 4, pen.bottom() - 2)).rgb(), QColor(255, 214, 10).rgb());
  // The pixel just inside the swatch's top: covered by the thick white ring
  // only on the chosen one.
  const auto ringInside = [&](AnnotationInkColor colour) {
    const QRectF swatch = rectOf(colour);
    return image.pixelColor(QPoint(swatch.center().x(), swatch.top()));
  };
  // A white ring puts a high blue value there; the unchosen red swatch keeps a low one.
  EXPECT_GT(ringInside(AnnotationInkColor::yellow).blue(), 200);
  EXPECT_LT(ringInside(AnnotationInkColor::red).blue(), 150);
}

TEST_F(DrawingPaletteTest, buttonsCallTheController) {
  click(rectOf(AnnotationToolMode::pen).center());
  EXPECT_EQ(controller->selectedTool(), AnnotationToolMode::pen);
  click(rectOf(AnnotationInkColor::cyan).center());
  EXPECT_EQ(controller->selectedColor(), AnnotationInkColor::cyan);

  // Two pen strokes drawn straight through the controller, so undo leaves one and clear leaves
  // none.
  controller->beginPointerDraw({1, 1});
  controller->continuePointerDraw({5, 5});
  controller->endPointerDraw({5, 5});
  controller->beginPointerDraw({1, 1});
  controller->continuePointerDraw({9, 9});
  controller->endPointerDraw({9, 9});
  click(rectOf(Button::undo).center());
  EXPECT_EQ(controller->completedStrokes().size(), 1u);
  click(rectOf(Button::clear).center());
  EXPECT_TRUE(controller->completedStrokes().empty());

  // The cursor tool keeps the palette open but gives the catch window nothing to catch, so it
  // stays hidden.
  click(rectOf(AnnotationToolMode::cursor).center());
  EXPECT_TRUE(controller->isDrawingToolbarOpen());
  EXPECT_FALSE(fakes.catcher->isShown());

  click(rectOf(Button::close).center());
  EXPECT_FALSE(controller->isDrawingToolbarOpen());
  EXPECT_FALSE(palette->isVisible());
}

TEST_F(DrawingPaletteTest, toolTitlesFollowTheLanguage) {
  const double englishWidth = rectOf(AnnotationToolMode::highlighter).width();
  L10n::setCurrent(AppLanguage::ko);
  // The Korean title measures differently, and since rectOf reads the layout again, the width it
  // gives changes.
  EXPECT_NE(rectOf(AnnotationToolMode::highlighter).width(), englishWidth);
}

TEST_F(DrawingPaletteTest, aButtonsHelpShowsWhileThePointerRestsOnIt) {
  struct Row {
    AppLanguage language;
    Button button;
    QString help;
  };
  // The expected help text of each button in each language.
  const Row rows[] = {
      {AppLanguage::en, Button::undo, QStringLiteral("Undo last stroke")},
      {AppLanguage::en, Button::clear, QStringLiteral("Clear all drawings")},
      {AppLanguage::en, Button::close, QStringLiteral("Close drawing bar")},
      {AppLanguage::ko, Button::undo, QStringLiteral("방금 그린 선 취소")},
      {AppLanguage::ko, Button::clear, QStringLiteral("판서 모두 지우기")},
      {AppLanguage::ko, Button::close, QStringLiteral("판서 팔레트 닫기")},
  };
  for (const Row& row : rows) {
    L10n::setCurrent(row.language);
    const QRectF button = rectOf(row.button);
    hover(button.center());
    // Hovering alone does not show the tip; spinUntil then waits until it appears.
    EXPECT_FALSE(shownTip()) << "the help shows before the pointer rests";
    ASSERT_TRUE(spinUntil([] { return shownTip() != nullptr; })) << row.help.toStdString();
    HelpTipWindow* tip = shownTip();
    EXPECT_EQ(tip->text(), row.help);
    // Its own window below the button, outside the palette's, and ours.
    EXPECT_GE(tip->geometry().top(), palette->geometry().top() + button.bottom());
    EXPECT_GT(tip->geometry().bottom(), palette->geometry().bottom());
    EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(tip->winId())));

    // A Leave event hides the tip before the next row hovers.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(palette, &leave);
    EXPECT_FALSE(shownTip()) << "leaving the palette leaves the help up";
  }
}

TEST_F(DrawingPaletteTest, movingOffAButtonOrPressingItHidesItsHelp) {
  hover(rectOf(Button::undo).center());
  ASSERT_TRUE(spinUntil([] { return shownTip() != nullptr; }));
  hover(rectOf(AnnotationToolMode::pen).center());
  // Moving from undo to a tool hides the tip showing for undo.
  EXPECT_FALSE(shownTip()) << "tools have no help text";
  hover(rectOf(Button::clear).center());
  ASSERT_TRUE(spinUntil([] { return shownTip() != nullptr; }));
  EXPECT_EQ(shownTip()->text(), QStringLiteral("Clear all drawings"));
  // A press alone, with no release, is enough to hide the tip.
  QMouseEvent press(QEvent::MouseButtonPress, rectOf(Button::clear).center(),
                    palette->mapToGlobal(rectOf(Button::clear).center()), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(palette, &press);
  EXPECT_FALSE(shownTip());
}
