#pragma once

#include "platform/display/ScreenCapture.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class CaptureSource;
class CursorOverlay;
class PixelBuffer;
class SharedFrames;
class SharedMemoryStock;
class XcbConnection;

// One capture on an X connection of its own: the source of the picture, the
// pointer over it, and the drawing of both into frames of the configured
// size. Used by one thread at a time.
class CaptureSession {
 public:
  // None with a reason when the display cannot be reached, the target does
  // not exist or the configuration cannot be met. Frames take their memory
  // from `stock` while it has some.
  static std::unique_ptr<CaptureSession> open(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                                              QString& error, SharedMemoryStock* stock = nullptr);
  ~CaptureSession();

  // Takes the events that arrived; why the capture has to end, once it has to.
  std::optional<QString> processEvents();
  // False while the picture waits for a repaint after a redirection.
  bool isReady() const;
  // Waits (a few hundred milliseconds at most) until the session is ready;
  // false with the reason when the capture ended meanwhile.
  bool waitUntilReady(QString& error);
  // Whether the picture or the pointer over it may have changed since the
  // last render.
  bool hasChanged();
  // A frame of the configured size for render(): one the server writes into
  // directly where it can.
  std::unique_ptr<PixelBuffer> makeFrame();
  // Draws the picture as it is now into the frame; false when it cannot be
  // read this time. A picture of the frame's size grabbed straight into a
  // frame of makeFrame() keeps the server's fourth byte, which is undefined;
  // in any other frame it is opaque.
  bool render(PixelBuffer& frame);

 private:
  CaptureSession(std::unique_ptr<XcbConnection> connection, std::unique_ptr<CaptureSource> source,
                 const CaptureConfiguration& configuration, SharedMemoryStock* stock);

  // Declared first so that it is closed last.
  std::unique_ptr<XcbConnection> connection_;
  std::unique_ptr<CaptureSource> source_;
  std::unique_ptr<CursorOverlay> cursor_;  // none when the pointer is not shown
  std::unique_ptr<SharedFrames> frames_;
  const QSize frameSize_;
};
