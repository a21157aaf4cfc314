#pragma once

#include "core/SerialQueue.h"

#include <xcb/shm.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class XcbConnection;

// Shared memory segments made ahead, while nothing records, for the frames
// of the next capture: a fresh 1080p frame costs its first grab and its
// first reading tens of milliseconds of page faults on a quiet machine, and
// ten times that on a busy one, all before the first picture. Each segment
// is touched here, and attached to the X server over a connection of the
// stock's own and grabbed into once: the server maps a segment once for
// all its clients, so a capture that attaches it too finds it mapped. Each
// is marked for removal when made, so none outlives the process (Linux lets
// the server attach it still). Any thread may ask for segments or take one.
class SharedMemoryStock {
 public:
  struct Segment {
    int id = -1;
    uint8_t* memory = nullptr;
    std::optional<xcb_shm_seg_t> attached;  // on the stock's connection
  };

  SharedMemoryStock();
  ~SharedMemoryStock();

  // Makes segments for width × height frames on a thread of its own until
  // `count` are in stock; segments of another size are let go. Only the
  // latest size asked for is made: a later call stops the making of an
  // earlier size between its segments. Returns at once.
  void prepare(int width, int height, size_t count);
  // A segment of `bytes`, attached in this process and touched; while
  // segments of that size are being made and none is ready yet, it waits
  // for the first (they are ready sooner than fresh ones). None when the
  // stock has none of that size. The taker attaches it to its own
  // connection, then hands it to release(), and detaches it (shmdt) when done.
  std::optional<Segment> take(size_t bytes);
  // The stock's own attachment goes; the server keeps the segment mapped
  // for any other connection that attached it.
  void release(const Segment& segment);

 private:
  // On the stock's thread: makes what is asked for until it is there or no
  // longer asked for.
  void fill();
  std::optional<Segment> make(int width, int height);
  void letGo(const Segment& segment);
  size_t wantedBytes() const { return static_cast<size_t>(wantedWidth_) * wantedHeight_ * 4; }

  std::mutex mutex_;
  std::condition_variable changed_;  // a segment made, or the filling stopped
  // The latest prepare().
  int wantedWidth_ = 0;
  int wantedHeight_ = 0;
  size_t wantedCount_ = 0;
  bool filling_ = false;  // fill() is queued or running
  size_t bytes_ = 0;      // of each segment in stock
  std::vector<Segment> segments_;
  std::unique_ptr<XcbConnection> connection_;  // none until the first fill, or when the server cannot share
  // Declared last: its thread ends before the stock goes.
  SerialQueue making_{"capture.prepare"};
};
