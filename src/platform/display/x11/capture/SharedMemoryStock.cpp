/*
 * Keeps ready segments of one size, which fill() makes on its own serial queue after prepare()
 * records the wanted size and count. The mutex guards the wanted values, the stock and the lazily
 * opened connection. The condition variable wakes take() when a segment arrives or filling stops.
 * Making happens outside the lock, and a segment whose size is no longer wanted once made is let
 * go.
 */
#include "platform/display/x11/capture/SharedMemoryStock.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

SharedMemoryStock::SharedMemoryStock() = default;

SharedMemoryStock::~SharedMemoryStock() {
  {
    std::lock_guard lock(mutex_);
    // A wanted count of zero stops a running fill() at its next check. sync then waits for it to
    // return before the rest is detached.
    wantedCount_ = 0;
  }
  making_.sync([] {});
  // Closing the connection detaches the rest on the server's side.
  for (const Segment& segment : segments_) shmdt(segment.memory);
}

void SharedMemoryStock::prepare(int width, int height, size_t count) {
  if (width <= 0 || height <= 0) return;
  std::lock_guard lock(mutex_);
  wantedWidth_ = width;
  wantedHeight_ = height;
  wantedCount_ = count;
  // At most one fill() is queued or running, and it picks up the new values on its next turn.
  if (filling_) return;
  filling_ = true;
  making_.async([this] { fill(); });
}

void SharedMemoryStock::fill() {
  for (;;) {
    std::vector<Segment> unfit;
    int width = 0;
    int height = 0;
    {
      std::lock_guard lock(mutex_);
      // The size changed, so every stocked segment is of the old size. They are let go outside the
      // lock, and the loop checks again before making any.
      if (bytes_ != wantedBytes()) {
        unfit.swap(segments_);
        bytes_ = wantedBytes();
      }
      if (unfit.empty() && segments_.size() >= wantedCount_) {
        filling_ = false;
        changed_.notify_all();
        return;
      }
      width = wantedWidth_;
      height = wantedHeight_;
    }
    for (const Segment& segment : unfit) letGo(segment);
    if (!unfit.empty()) continue;
    const std::optional<Segment> made = make(width, height);
    std::unique_lock lock(mutex_);
    // A failure stops the filling, so take() returns none instead of waiting.
    if (!made) {
      filling_ = false;
      changed_.notify_all();
      return;
    }
    if (bytes_ == static_cast<size_t>(width) * height * 4) {
      segments_.push_back(*made);
      changed_.notify_all();
    } else {
      lock.unlock();
      letGo(*made);
    }
  }
}

// On the stock's thread.
std::optional<SharedMemoryStock::Segment> SharedMemoryStock::make(int width, int height) {
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return std::nullopt;
  void* memory = shmat(id, nullptr, 0);
  shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return std::nullopt;
  // Written, not read: every page gets its memory now.
  std::memset(memory, 0, bytes);
  Segment segment{id, static_cast<uint8_t*>(memory), std::nullopt};
  // Opened on first use. It is assigned under the lock because release() reads it from other
  // threads.
  if (!connection_) {
    QString error;
    std::unique_ptr<XcbConnection> opened = XcbConnection::open(error);
    std::lock_guard lock(mutex_);
    connection_ = std::move(opened);
  }
  // Without a connection or MIT-SHM, the segment is still stocked, touched on our side only.
  if (!connection_ || !connection_->hasShm() || connection_->hasFailed()) return segment;
  xcb_connection_t* c = connection_->get();
  const xcb_shm_seg_t attached = xcb_generate_id(c);
  if (xcb_generic_error_t* refused = xcb_request_check(c, xcb_shm_attach_checked(c, attached, id, 0))) {
    std::free(refused);
    return segment;
  }
  segment.attached = attached;
  // One grab of as much of the screen as fits, so that the server's side of
  // the pages is faulted in too.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const auto grabWidth = static_cast<uint16_t>(std::min<int>(width, screen->width_in_pixels));
  const auto grabHeight = static_cast<uint16_t>(std::min<int>(height, screen->height_in_pixels));
  const XcbReply<xcb_shm_get_image_reply_t> grabbed(xcb_shm_get_image_reply(
      c,
      xcb_shm_get_image(c, connection_->root(), 0, 0, grabWidth, grabHeight, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                        attached, 0),
      nullptr));
  return segment;
}

std::optional<SharedMemoryStock::Segment> SharedMemoryStock::take(size_t bytes) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    // With 1920x1080 prepared and none ready, take(8294400) waits for the first. A prepare of
    // another size, or the filling stopping, ends the wait with none unless one of that size is
    // there.
    return (bytes_ == bytes && !segments_.empty()) || !filling_ || wantedBytes() != bytes;
  });
  if (bytes_ != bytes || segments_.empty()) return std::nullopt;
  const Segment segment = segments_.back();
  segments_.pop_back();
  return segment;
}

void SharedMemoryStock::release(const Segment& segment) {
  if (!segment.attached) return;
  std::lock_guard lock(mutex_);
  if (!connection_) return;
  xcb_shm_detach(connection_->get(), *segment.attached);
  xcb_flush(connection_->get());
}

void SharedMemoryStock::letGo(const Segment& segment) {
  release(segment);
  shmdt(segment.memory);
}
