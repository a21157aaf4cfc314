/*
 * Sets up a frameless, unfocusable tool window of the bubble's fixed size, clipped round by an
 * elliptic mask, registers its native ID as one of our own windows until it is destroyed, and
 * repaints from the camera's newest image on a timer. Left-button presses, moves and releases drag
 * it by the grabbed point.
 */
#include "capture/webcam/WebcamBubbleWindow.h"

#include "capture/webcam/WebcamBubbleGeometry.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PanelWindowHints.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

constexpr int repaintIntervalMs = 33;
constexpr double ringWidth = 3;
const QColor ringColor = QColor::fromRgbF(0.24f, 0.92f, 0.50f, 0.9f);

}  // namespace

WebcamBubbleWindow::WebcamBubbleWindow(WebcamFrameSource& camera) : camera_(camera) {
  setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  const QSize size(WebcamBubbleGeometry::side, WebcamBubbleGeometry::side);
  resize(size);
  setMinimumSize(size);
  setMaximumSize(size);
  setMask(QRegion(QRect(QPoint(0, 0), size), QRegion::Ellipse));
  // Makes the native window now, so that winId() below names it and the ID is registered before
  // the first show.
  create();
  registeredID_ = static_cast<uint32_t>(winId());
  OwnWindowRegistry::shared().add(registeredID_);
  PanelWindowHints::keepOnAllWorkspaces(*this);

  repaintTimer_.setInterval(repaintIntervalMs);
  connect(&repaintTimer_, &QTimer::timeout, this, [this] { update(); });
  repaintTimer_.start();
}

WebcamBubbleWindow::~WebcamBubbleWindow() {
  destroy();
  OwnWindowRegistry::shared().remove(registeredID_);
}

void WebcamBubbleWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const QRectF bounds(QPointF(0, 0), QSizeF(size()));
  painter.fillRect(bounds, Qt::black);
  // With no image yet the bubble stays black, with only the ring.
  if (const auto picture = camera_.latestCameraImage(); picture && !picture->isNull()) {
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter.setClipPath(circle);
    painter.drawImage(bounds, *picture, WebcamBubbleGeometry::aspectFillSource(picture->size(), bounds.size()));
    painter.setClipping(false);
  }
  // The ring lies inside the circle, over the picture's edge.
  painter.setPen(QPen(ringColor, ringWidth));
  painter.setBrush(Qt::NoBrush);
  // Inset by half the pen width, since a stroke is centred on its path: the 3-pixel ring stays
  // wholly inside the mask.
  const double half = ringWidth / 2;
  painter.drawEllipse(bounds.adjusted(half, half, -half, -half));
}

void WebcamBubbleWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The offset from the window's top left to the pointer, so that each move keeps the same point
  // under the pointer.
  dragOffset_ = event->globalPosition().toPoint() - position();
}

void WebcamBubbleWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragOffset_) setPosition(event->globalPosition().toPoint() - *dragOffset_);
}

void WebcamBubbleWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragOffset_.reset();
}
