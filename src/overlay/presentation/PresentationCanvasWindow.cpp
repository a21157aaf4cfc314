/*
 * Creates one unmanaged, input-transparent window with an 8-bit alpha buffer over a given screen,
 * registers its native id, and paints it from the controller's drawAllElements. paintEvent first
 * clears every pixel with Source composition, then draws with SourceOver, so nothing from the
 * previous frame remains. While the window is shaped to its drawing, its visible region is
 * recomputed from a CoverageSink pass over the same elements before each repaint. strokesCache_
 * serves both passes.
 */
#include "overlay/presentation/PresentationCanvasWindow.h"

#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/CoverageSink.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PanelWindowHints.h"
#include "platform/display/WindowShape.h"

#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>

PresentationCanvasWindow::PresentationCanvasWindow(QScreen& screen, const PresentationOverlayController& controller)
    : controller_(controller) {
  // Unmanaged by the window manager: exactly over the screen, on top, with no frame.
  setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
  // The alpha buffer is requested before create(), because the format has to be set before the
  // native window exists.
  QSurfaceFormat format = requestedFormat();
  format.setAlphaBufferSize(8);
  setFormat(format);
  setScreen(&screen);
  setGeometry(screen.geometry());
  create();
  windowID_ = static_cast<uint32_t>(winId());
  OwnWindowRegistry::shared().add(windowID_);
  PanelWindowHints::keepOnAllWorkspaces(*this);
}

PresentationCanvasWindow::~PresentationCanvasWindow() {
  destroy();
  OwnWindowRegistry::shared().remove(windowID_);
}

QRectF PresentationCanvasWindow::viewportGlobalRect() const { return QRectF(geometry()); }

void PresentationCanvasWindow::setShapedToDrawing(bool shaped) {
  // Repeating the current value does nothing, so no needless reshape runs.
  if (shaped == isShapedToDrawing_) return;
  isShapedToDrawing_ = shaped;
  // Before the window is next shown, so it never appears whole.
  if (shaped) {
    reshape();
  } else {
    WindowShape::showWhole(*this);
  }
}

void PresentationCanvasWindow::refresh() {
  // Reshaping before update makes the region match the frame about to be painted.
  if (isShapedToDrawing_) reshape();
  update();
}

void PresentationCanvasWindow::reshape() {
  CoverageSink coverage(&strokesCache_);
  controller_.drawAllElements(coverage, viewportGlobalRect());
  WindowShape::showOnly(*this, coverage.region());
}

void PresentationCanvasWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(QPoint(0, 0), size()), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  PainterSink sink(painter, &strokesCache_);
  controller_.drawAllElements(sink, viewportGlobalRect());
}
