#pragma once

#include "platform/media/PixelBuffer.h"

#include <xcb/shm.h>

#include <map>
#include <memory>
#include <optional>

class XcbConnection;

// Frames whose memory the X server shares (MIT-SHM), so that a grab lands
// in the frame itself and no copy of the picture is needed. Used by the
// thread that uses the connection. A frame may outlive the connection: it
// then only lets go of the memory on our side, the server having let go of
// it when the connection closed.
class SharedFrames {
 public:
  explicit SharedFrames(XcbConnection& connection) : connection_(connection) {}

  // A frame in shared memory, or in plain memory when the server cannot
  // share (no MIT-SHM, a remote server, no shared memory left).
  std::unique_ptr<PixelBuffer> make(int width, int height);
  // The segment of a frame that make() gave in shared memory; none for any
  // other. Asked only while the frames it gave live: the memory of one that
  // went may be another's now.
  std::optional<xcb_shm_seg_t> segmentOf(const PixelBuffer& frame) const;

 private:
  XcbConnection& connection_;
  std::map<const uint8_t*, xcb_shm_seg_t> segments_;
};
