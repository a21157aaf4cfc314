/*
 * Keeps equal slots, either one MIT-SHM segment cut into slots by offset or one vector per slot,
 * and fills a slot with a GetImage of a drawable's rectangle. With shared memory the server writes
 * the pixels into the slot; without it the reply is copied in. Either way the reply's depth is
 * checked against the server's pixmap formats. Once attaching fails, plain buffers are used for
 * good.
 */
#include "platform/display/x11/capture/ImageGrabber.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr uint32_t allPlanes = ~0u;

// Whether pictures of that depth come as 32 bits per pixel, the only layout
// the capture handles (every depth-24 and depth-32 visual in practice).
bool hasFourBytesPerPixel(const xcb_setup_t* setup, uint8_t depth) {
  // For these two depths the server's listed pixmap format decides, and a depth it does not list
  // is refused.
  if (depth != 24 && depth != 32) return false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
    if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32;
  }
  return false;
}

}  // namespace

ImageGrabber::ImageGrabber(XcbConnection& connection) : connection_(connection), useShm_(connection.hasShm()) {}

ImageGrabber::~ImageGrabber() { detachSegment(); }

void ImageGrabber::reserve(int width, int height, int slotCount) {
  const size_t bytes = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4;
  // Memory only grows. After 1920x1080 with 2 slots (8,294,400 bytes each), a request for 1280x720
  // changes nothing.
  if (bytes <= slotBytes_ && slotCount <= slots_) return;
  slotBytes_ = std::max(bytes, slotBytes_);
  slots_ = std::max(slotCount, slots_);
  if (useShm_) {
    // The old segment goes before the larger one is made, so pictures returned from it earlier are
    // no longer valid.
    detachSegment();
    if (attachSegment(slotBytes_ * slots_)) return;
    // A remote server, or one that may not map our memory: no sharing then.
    useShm_ = false;
  }
  plainSlots_.resize(slots_);
  for (std::vector<uint8_t>& slot : plainSlots_) slot.resize(slotBytes_);
}

uint8_t* ImageGrabber::grab(xcb_drawable_t drawable, const QRect& area, int slot) {
  if (area.isEmpty() || slot < 0 || slot >= slots_ ||
      static_cast<size_t>(area.width()) * area.height() * 4 > slotBytes_) {
    return nullptr;
  }
  if (!useShm_) return grabPlain(drawable, area, slot);
  // Slot n starts n slot sizes in; with 8,294,400-byte slots, slot 1 is at offset 8,294,400.
  const auto offset = static_cast<uint32_t>(slot * slotBytes_);
  return grabShared(drawable, area, segment_, offset, sharedMemory_ + offset);
}

uint8_t* ImageGrabber::grabInto(xcb_drawable_t drawable, const QRect& area, xcb_shm_seg_t segment, uint8_t* memory) {
  if (area.isEmpty()) return nullptr;
  return grabShared(drawable, area, segment, 0, memory);
}

bool ImageGrabber::attachSegment(size_t bytes) {
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  xcb_connection_t* c = connection_.get();
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  // A round trip: the server has attached the segment or refused it before the id is marked for
  // removal.
  xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 0));
  // Marked for removal at once: it goes away when both sides let go of it,
  // even if this process dies.
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    std::free(error);
    shmdt(memory);
    return false;
  }
  segment_ = segment;
  sharedMemory_ = static_cast<uint8_t*>(memory);
  return true;
}

void ImageGrabber::detachSegment() {
  if (segment_ == XCB_NONE) return;
  xcb_shm_detach(connection_.get(), segment_);
  // Flushed so the detach request is sent now instead of waiting in the output buffer.
  xcb_flush(connection_.get());
  shmdt(sharedMemory_);
  segment_ = XCB_NONE;
  sharedMemory_ = nullptr;
}

uint8_t* ImageGrabber::grabShared(xcb_drawable_t drawable, const QRect& area, xcb_shm_seg_t segment,
                                  uint32_t offset, uint8_t* memory) {
  xcb_connection_t* c = connection_.get();
  const auto reply =
      replyTo(xcb_shm_get_image_reply, c,
              xcb_shm_get_image(c, drawable, static_cast<int16_t>(area.x()), static_cast<int16_t>(area.y()),
                                static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()), allPlanes,
                                XCB_IMAGE_FORMAT_Z_PIXMAP, segment, offset));
  // The server has written the pixels into the segment at the offset. Only the reply's depth
  // decides whether they are usable.
  if (!reply || !hasFourBytesPerPixel(xcb_get_setup(c), reply->depth)) return nullptr;
  return memory;
}

uint8_t* ImageGrabber::grabPlain(xcb_drawable_t drawable, const QRect& area, int slot) {
  xcb_connection_t* c = connection_.get();
  const auto reply = replyTo(xcb_get_image_reply, c,
                             xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<int16_t>(area.x()),
                                           static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                                           static_cast<uint16_t>(area.height()), allPlanes));
  const size_t bytes = static_cast<size_t>(area.width()) * area.height() * 4;
  if (!reply || !hasFourBytesPerPixel(xcb_get_setup(c), reply->depth) ||
      static_cast<size_t>(xcb_get_image_data_length(reply.get())) < bytes) {
    return nullptr;
  }
  std::memcpy(plainSlots_[slot].data(), xcb_get_image_data(reply.get()), bytes);
  return plainSlots_[slot].data();
}
