#pragma once

#include "platform/media/PixelBuffer.h"

#include <xcb/shm.h>

#include <map>
#include <memory>
#include <optional>

class SharedMemoryStock;
class XcbConnection;

// Frames whose memory the X server shares (MIT-SHM), so that a grab lands
// in the frame itself and no copy of the picture is needed. Used by the
// thread that uses the connection. A frame may outlive the connection: it
// then only lets go of the memory on our side, the server having let go of
// it when the connection closed.
class SharedFrames {
 public:
  // Frames take their memory from `stock` while it has some of their size.
  SharedFrames(XcbConnection& connection, SharedMemoryStock* stock) : connection_(connection), stock_(stock) {}

  // A frame in shared memory, or in plain memory when the server cannot
  // share (no MIT-SHM, a remote server, no shared memory left).
  std::unique_ptr<PixelBuffer> make(int width, int height);
  // The segment of a frame that make() gave in shared memory; none for any
  // other. Asked only while the frames it gave live: the memory of one that
  // went may be another's now.
  std::optional<xcb_shm_seg_t> segmentOf(const PixelBuffer& frame) const;

 private:
  // The segment shared with the server as a frame; none when the server
  // refused it.
  std::unique_ptr<PixelBuffer> share(int id, uint8_t* memory, int width, int height);

  XcbConnection& connection_;
  SharedMemoryStock* const stock_;
  std::map<const uint8_t*, xcb_shm_seg_t> segments_;
};
