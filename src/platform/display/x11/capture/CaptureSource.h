#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

class XcbConnection;

// A grabbed picture: BGRX rows of size.width() * 4 bytes, owned by the
// source and valid until its next grab, or in the target it was grabbed into.
struct SourcePicture {
  uint8_t* pixels = nullptr;
  QSize size;
};

// Shared memory that the server can write a picture into directly: a frame's.
struct GrabTarget {
  xcb_shm_seg_t segment = XCB_NONE;
  uint8_t* pixels = nullptr;
  QSize size;
};

// Where a capture's picture comes from: a display or a window. It works on
// the capture's own connection and is handed that connection's events.
class CaptureSource {
 public:
  virtual ~CaptureSource() = default;

  // Hands the source the events the connection has read already.
  static void takeQueuedEvents(XcbConnection& connection, CaptureSource& source);

  // Takes the event if it concerns this source.
  virtual void handleEvent(const xcb_generic_event_t& event) = 0;
  // Why the capture has to end, once it has to.
  virtual std::optional<QString> endReason() = 0;
  // False while the picture still waits for a repaint after a redirection.
  virtual bool isReady() const = 0;
  // Whether the picture may differ from the last grab.
  virtual bool hasChanged() const = 0;
  // The picture as it is now; none when it cannot be read this time. It
  // lands in the target when one is given and the picture has its size.
  virtual std::optional<SourcePicture> grab(const std::optional<GrabTarget>& target) = 0;
  // Where the picture lies on the root now; empty when unknown.
  virtual QRect rootArea() = 0;
};
