#pragma once

#include "core/SerialQueue.h"
#include "library/LibraryMediaEntry.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Scans the save folder for the library on a queue of its own, so that a
// large folder tree never stalls the main thread, and hands the list to the
// main thread (scan rules: MediaLibraryScan.h).
class MediaLibraryScanner {
 public:
  using Completion = std::function<void(std::vector<LibraryMediaEntry>)>;

  MediaLibraryScanner();
  // Drops every scan not yet delivered; waits for a running walk to stop.
  ~MediaLibraryScanner();

  MediaLibraryScanner(const MediaLibraryScanner&) = delete;
  MediaLibraryScanner& operator=(const MediaLibraryScanner&) = delete;

  // Main thread only. Returns at once; `completion` later gets the list on
  // the main thread. Only the latest refresh is delivered: one that a newer
  // refresh overtakes, or that is still pending when the scanner goes away,
  // never calls its completion, so an older list cannot replace a newer one.
  void refresh(const QString& folder, Completion completion);

 private:
  // Raised by every refresh and by the destructor; a scan whose number is no
  // longer the latest is stale. Shared with the scans still under way.
  std::shared_ptr<std::atomic<std::uint64_t>> latestGeneration_;
  SerialQueue queue_;
};
