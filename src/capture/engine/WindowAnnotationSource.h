#pragma once

#include <QImage>
#include <QRectF>

#include <optional>

// The presenter's drawings over a recorded window, fetched by the writer
// queue for each frame of a window recording.
class WindowAnnotationSource {
 public:
  virtual ~WindowAnnotationSource() = default;

  // The drawings in the window's frame (root coordinates), drawn at the
  // captured pixel size and transparent elsewhere; none when there is
  // nothing to draw. Called off the main thread; never waits for the writer
  // queue.
  virtual std::optional<QImage> renderWindowModeAnnotationIfNeeded(const QRectF& windowFrame, int pixelWidth,
                                                                   int pixelHeight) = 0;
};
