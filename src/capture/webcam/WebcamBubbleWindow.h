#pragma once

#include "capture/engine/FrameProcessing.h"

#include <QPoint>
#include <QRasterWindow>
#include <QTimer>

#include <cstdint>
#include <optional>

// The round window of the webcam bubble: the newest camera picture filling a
// circle with a green ring, repainted about 30 times a second, draggable by
// any point. The circle is a window shape, so it is round also without a
// compositing manager. It is registered as one of our own windows while it
// exists, so recordings leave it out. The frame source must outlive it.
class WebcamBubbleWindow final : public QRasterWindow {
  Q_OBJECT
 public:
  explicit WebcamBubbleWindow(WebcamFrameSource& camera);
  ~WebcamBubbleWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  WebcamFrameSource& camera_;
  QTimer repaintTimer_;
  uint32_t registeredID_ = 0;
  // Where the pointer grabbed the bubble, relative to its top left.
  std::optional<QPoint> dragOffset_;
};
