#pragma once

#include <QRect>

#include <xcb/xcb.h>
#include <xcb/shm.h>

#include <cstdint>
#include <vector>

class XcbConnection;

// Reads rectangles of drawables as 32-bit BGRX rows (libyuv's "ARGB"; the X
// byte is undefined) into memory it keeps from grab to grab: a MIT-SHM
// segment when the server can share memory with us, else plain GetImage
// replies copied into buffers of its own. Slots let a caller hold one picture
// while grabbing another.
class ImageGrabber {
 public:
  explicit ImageGrabber(XcbConnection& connection);
  ~ImageGrabber();

  ImageGrabber(const ImageGrabber&) = delete;
  ImageGrabber& operator=(const ImageGrabber&) = delete;

  // Makes room for `slotCount` pictures of up to width x height; memory that is
  // big enough already is kept.
  void reserve(int width, int height, int slotCount);
  // `area` of the drawable, in its own coordinates, into the slot: rows of
  // area.width() * 4 bytes, valid until the slot is grabbed into again.
  // Null when the drawable is gone, the area is not inside it, or its
  // pixels are not 24 or 32 bits deep.
  uint8_t* grab(xcb_drawable_t drawable, const QRect& area, int slot);
  // The same into the start of a shared memory segment attached on the
  // connection, `memory` on our side, big enough for the area.
  uint8_t* grabInto(xcb_drawable_t drawable, const QRect& area, xcb_shm_seg_t segment, uint8_t* memory);

 private:
  bool attachSegment(size_t bytes);
  void detachSegment();
  uint8_t* grabShared(xcb_drawable_t drawable, const QRect& area, xcb_shm_seg_t segment, uint32_t offset,
                      uint8_t* memory);
  uint8_t* grabPlain(xcb_drawable_t drawable, const QRect& area, int slot);

  XcbConnection& connection_;
  size_t slotBytes_ = 0;
  int slots_ = 0;
  bool useShm_;
  xcb_shm_seg_t segment_ = XCB_NONE;
  uint8_t* sharedMemory_ = nullptr;
  std::vector<std::vector<uint8_t>> plainSlots_;
};
