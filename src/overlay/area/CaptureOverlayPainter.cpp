/*
 * Paints one screen's capture overlay by dispatching on the state's mode to a routine that draws
 * full screen, window picking, the selected window, or the area. OverlayPainting wraps an
 * OverlayCanvas sized to the placement and holds references to the state and placement, so it
 * lives only for one paintCaptureOverlay call. State rectangles are in root coordinates and each
 * routine shifts them into the view with inView before drawing. While recording, each mode draws a
 * shared border and tag in place of its idle frame.
 */
#include "overlay/area/CaptureOverlayPainter.h"

#include "core/Localization.h"
#include "overlay/area/OverlayCanvas.h"

#include <QFont>
#include <QPainter>

namespace {

// Each colour helper takes alpha as a double and narrows it to float for QColor.
QColor accent(double alpha) { return QColor::fromRgbF(0.2f, 0.86f, 0.36f, static_cast<float>(alpha)); }
QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)); }
QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)); }
QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

// Width and height are truncated toward zero, so 1280.7 by 720.2 with "×" gives "1280×720".
QString sizeText(const QRectF& rect, const QString& separator) {
  return QString::number(static_cast<int>(rect.width())) + separator + QString::number(static_cast<int>(rect.height()));
}

class OverlayPainting {
 public:
  OverlayPainting(QPainter& painter, const CaptureOverlayState& state, const CaptureOverlayPlacement& placement)
      : canvas_(painter, placement.size, placement.translucent), state_(state), placement_(placement) {}

  void paint() {
    switch (state_.mode) {
      case CaptureTargetMode::fullScreen:
        paintFullScreen();
        break;
      case CaptureTargetMode::window:
        if (state_.isPickingWindow) {
          paintPicking();
        } else {
          paintSelectedWindow();
        }
        break;
      case CaptureTargetMode::area:
        paintArea();
        break;
    }
  }

 private:
  // With a window origin of (1920, 0), a root rectangle at (2000, 100) lands at (80, 100) in the
  // view; without an origin the rectangle is used unchanged.
  QRectF inView(const QRectF& screenRect) const {
    return placement_.windowOrigin ? screenRect.translated(-*placement_.windowOrigin) : screenRect;
  }

  void paintFullScreen() {
    // Draws nothing only when both ids are set and differ, so only the active display is framed;
    // when either id is 0, every screen's overlay draws the frame.
    if (state_.activeFullScreenDisplayID != 0 && state_.screenDisplayID != 0 &&
        state_.activeFullScreenDisplayID != state_.screenDisplayID) {
      return;
    }
    // The 3.5 inset keeps the 3-wide stroke, centred on the path, inside the canvas.
    const QRectF frame = canvas_.bounds().adjusted(3.5, 3.5, -3.5, -3.5);
    // Gives " (badge)" after the label, or nothing when the badge is empty.
    const QString suffix = state_.displayIndexBadge.isEmpty() ? QString() : " (" + state_.displayIndexBadge + ")";
    if (state_.isRecording) {
      paintRecordingBorder(frame, 10, ::tr(QStringLiteral("전체화면"), QStringLiteral("Full Screen")) + suffix, 26);
      return;
    }
    canvas_.strokeWithGlow(canvas_.roundedRect(frame, 10), accent(0.96), 3.0, accent(0.55), 8);
    canvas_.drawCornerBrackets(frame, 24, 4.5, accent(0.96));
    canvas_.drawCornerTag(::tr(QStringLiteral("전체화면 녹화 대기"), QStringLiteral("Full Screen Ready")) + suffix, frame,
                          accent(0.96), 26);
  }

  void paintPicking() {
    // With no hovered window the whole screen is dimmed and the instruction pill is anchored on a
    // 200 × 10 rectangle at the canvas centre.
    if (!state_.hoveredWindow) {
      canvas_.dimAll(black(0.22));
      const QRectF bounds = canvas_.bounds();
      canvas_.drawPillLabel(
          ::tr(QStringLiteral("녹화할 프로그램 창 위에 마우스를 올리고 클릭하세요 — 확장 모니터 창도 선택 가능! (ESC 취소)"),
               QStringLiteral("Hover over any window on any display and click to select (ESC to cancel)")),
          QRectF(bounds.center().x() - 100, bounds.center().y() - 10, 200, 10));
      return;
    }
    const QRectF hole = inView(state_.hoveredWindow->frame);
    canvas_.dimAround(hole, 12, black(0.3));
    const QPainterPath outline = canvas_.roundedRect(hole, 12);
    // Nearly clear, but it keeps the hole part of what the overlay draws.
    if (canvas_.isTranslucent()) canvas_.fill(outline, white(0.02));
    canvas_.stroke(outline, accent(1.0), 3.2);
    canvas_.drawPillLabel(::tr(QStringLiteral("클릭하여 이 창 선택  •  "), QStringLiteral("Click to select window  •  ")) +
                              state_.hoveredWindow->displayLabel(),
                          hole);
  }

  void paintSelectedWindow() {
    // Nothing is drawn without a selection or when the window lies wholly off this screen.
    if (!state_.selectedWindow) return;
    QRectF rect = inView(state_.selectedWindow->frame);
    const QRectF bounds = canvas_.bounds();
    if (!rect.intersects(bounds)) return;
    // A window hanging over the screen's edge is framed where it shows,
    // unless only a sliver of it does.
    const QRectF visible = rect.adjusted(-2, -2, 2, 2).intersected(bounds.adjusted(2, 2, -2, -2));
    // The window grown by 2 is clipped to the bounds shrunk by 2; a window spanning x from -300 to
    // 500 on this screen is framed from 2 to 502, a width of 500 over 60, so the clipped frame is
    // used.
    if (visible.width() > 60 && visible.height() > 60) rect = visible;
    if (state_.isRecording) {
      paintRecordingBorder(rect, 12, state_.selectedWindow->appName, 0);
      return;
    }
    canvas_.strokeWithGlow(canvas_.roundedRect(rect, 12), accent(0.95), 2.8, accent(0.5), 8);
    canvas_.drawCornerBrackets(rect, 20, 4, accent(0.95));
  }

  void paintArea() {
    const QRectF area = inView(state_.selectionScreenRect);
    // The area with 40 of margin at the sides and 60 above and below must touch this canvas;
    // otherwise the screen only dims while a drag is under way.
    if (!area.adjusted(-40, -60, 40, 60).intersects(canvas_.bounds())) {
      if (state_.isActivelyDraggingArea) canvas_.dimAll(black(0.22));
      return;
    }
    if (state_.isRecording) {
      // The recording border lies 1.5 outside the area, and its tag shows the area's size.
      paintRecordingBorder(area.adjusted(-1.5, -1.5, 1.5, 1.5), 8, sizeText(area, QStringLiteral("×")), 0);
      return;
    }
    if (state_.isActivelyDraggingArea) canvas_.dimAround(area, 6, black(0.26));
    canvas_.strokeWithGlow(canvas_.roundedRect(area, 6), accent(0.98), 2.8, accent(0.55), 8);
    canvas_.drawCornerBrackets(area, 26, 5, accent(0.98));
    // Knobs, handles and the pill are drawn after the frame so they sit on top of it.
    paintKnobs(area);
    paintEdgeHandles(area);
    paintMovePill(area);
  }

  void paintKnobs(const QRectF& area) {
    const QFont font = overlayFont(11, QFont::Black);
    const QColor glyphColor = QColor::fromRgbF(0.08f, 0.45f, 0.18f, 1);
    // Each 22 × 22 knob overhangs its corner by 5 outward and reaches 17 inward; the right and
    // bottom ones start 17 before the edge so they mirror the left and top ones.
    const std::pair<QPointF, QString> knobs[] = {
        {{area.left() - 5, area.top() - 5}, QStringLiteral("↘")},
        {{area.right() - 17, area.top() - 5}, QStringLiteral("↙")},
        {{area.left() - 5, area.bottom() - 17}, QStringLiteral("↗")},
        {{area.right() - 17, area.bottom() - 17}, QStringLiteral("↖")},
    };
    for (const auto& [origin, glyph] : knobs) {
      const QRectF knob(origin, QSizeF(22, 22));
      const QPainterPath path = canvas_.roundedRect(knob, 6);
      canvas_.fill(path, white(0.97));
      canvas_.stroke(path, accent(0.98), 2.2);
      canvas_.drawTextCentred(glyph, knob, font, glyphColor);
    }
  }

  void paintEdgeHandles(const QRectF& area) {
    const QPointF middle = area.center();
    // Each handle is 48 long and 12 thick, centred on an edge's midpoint, reaching 3 outside the
    // area and 9 inside.
    const QRectF handles[] = {
        {middle.x() - 24, area.top() - 3, 48, 12},
        {middle.x() - 24, area.bottom() - 9, 48, 12},
        {area.left() - 3, middle.y() - 24, 12, 48},
        {area.right() - 9, middle.y() - 24, 12, 48},
    };
    for (const QRectF& handle : handles) {
      const QPainterPath path = canvas_.roundedRect(handle, 6);
      canvas_.fill(path, white(0.96));
      canvas_.stroke(path, accent(0.98), 1.8);
    }
  }

  void paintMovePill(const QRectF& area) {
    // The pill is placed from the root selection and the placement's screens by the same rule the
    // controller uses for the move strip, so the painted pill covers the strip that catches its
    // drags.
    const QRectF pill = inView(AreaGrabHandlesController::computeMoveBadgeScreenRect(
        state_.selectionScreenRect, placement_.windowScreen, placement_.screens));
    const QPainterPath path = canvas_.roundedRect(pill, 15);
    canvas_.fill(path, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.9f));
    canvas_.stroke(path, accent(0.65), 1.3);
    // The text reads, for example, "1280 × 720  •  " followed by the preset's ratio label and the
    // move hint.
    const QString text = sizeText(area, QStringLiteral(" × ")) + QStringLiteral("  •  ") + state_.presetRatioLabel +
                         ::tr(QStringLiteral("  ✥ 드래그 이동"), QStringLiteral("  ✥ Drag to Move"));
    canvas_.drawTextCentred(text, pill, overlayFont(12, QFont::DemiBold), Qt::white);
  }

  void paintRecordingBorder(const QRectF& rect, double cornerRadius, const QString& label, double extraTagTopInset) {
    // Paused and recording each get their own colour, which is shared by the stroke, glow,
    // brackets and tag.
    const QColor color = state_.isPaused ? QColor::fromRgbF(1.0f, 0.6f, 0.12f, 0.96f)
                                         : QColor::fromRgbF(1.0f, 0.18f, 0.18f, 0.96f);
    canvas_.strokeWithGlow(canvas_.roundedRect(rect, cornerRadius), color, 3.2, withAlpha(color, 0.65), 10);
    canvas_.drawCornerBrackets(rect, 22, 4.5, color);
    const QString tag = state_.isPaused ? ::tr(QStringLiteral("⏸ 일시정지 • "), QStringLiteral("⏸ PAUSED • ")) + label
                                        : QStringLiteral("● REC • ") + label;
    // The full-screen border passes 26 as the tag's extra top inset, while the window and area
    // borders pass 0.
    canvas_.drawCornerTag(tag, rect, color, extraTagTopInset);
  }

  OverlayCanvas canvas_;
  const CaptureOverlayState& state_;
  const CaptureOverlayPlacement& placement_;
};

}  // namespace

// A fresh OverlayPainting is built for each call and discarded when it returns.
void paintCaptureOverlay(QPainter& painter, const CaptureOverlayState& state,
                         const CaptureOverlayPlacement& placement) {
  OverlayPainting(painter, state, placement).paint();
}
