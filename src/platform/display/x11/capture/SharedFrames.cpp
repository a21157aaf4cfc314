/*
 * Makes frames in shared memory attached to the capture's connection. It prefers a ready segment
 * from the stock, else makes a fresh one, and falls back to plain memory when either fails. Each
 * attached frame's address is recorded with its segment for segmentOf, and the frame's deleter
 * detaches only our side.
 */
#include "platform/display/x11/capture/SharedFrames.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/capture/SharedMemoryStock.h"

#include <cstdlib>

#include <sys/ipc.h>
#include <sys/shm.h>

std::unique_ptr<PixelBuffer> SharedFrames::make(int width, int height) {
  const auto plain = [&] { return std::make_unique<PixelBuffer>(width, height); };
  if (!connection_.hasShm()) return plain();
  const size_t byteCount = static_cast<size_t>(width) * height * 4;
  if (const auto stocked = stock_ ? stock_->take(byteCount) : std::nullopt) {
    auto frame = share(stocked->id, stocked->memory, width, height);
    // The stock's attachment goes whether or not ours succeeded. When ours failed, share has
    // already detached the memory, and a fresh segment is tried.
    stock_->release(*stocked);
    if (frame) return frame;
  }
  const int id = shmget(IPC_PRIVATE, byteCount, IPC_CREAT | 0600);
  if (id < 0) return plain();
  void* memory = shmat(id, nullptr, 0);
  // Marked for removal at once: it goes when both sides let go of it, even
  // if this process dies; the server may still attach it.
  shmctl(id, IPC_RMID, nullptr);
  // The id is already marked for removal, so nothing is left behind when shmat fails.
  if (memory == reinterpret_cast<void*>(-1)) return plain();
  auto frame = share(id, static_cast<uint8_t*>(memory), width, height);
  return frame ? std::move(frame) : plain();
}

std::unique_ptr<PixelBuffer> SharedFrames::share(int id, uint8_t* memory, int width, int height) {
  xcb_connection_t* c = connection_.get();
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 0));
  if (error) {
    std::free(error);
    shmdt(memory);
    return nullptr;
  }
  segments_[memory] = segment;
  return std::make_unique<PixelBuffer>(width, height, memory, [](uint8_t* shared) { shmdt(shared); });
}

std::optional<xcb_shm_seg_t> SharedFrames::segmentOf(const PixelBuffer& frame) const {
  const auto found = segments_.find(frame.data());
  if (found == segments_.end()) return std::nullopt;
  return found->second;
}
