/*
 * Each refresh raises the shared generation and queues a scan on the serial queue. The scan polls
 * that counter to stop early and posts its list to the main thread, where completion runs only if
 * no newer refresh and no destructor has raised the counter since.
 */
#include "library/MediaLibraryScanner.h"

#include "core/MainQueue.h"
#include "library/MediaLibraryScan.h"

MediaLibraryScanner::MediaLibraryScanner()
    : latestGeneration_(std::make_shared<std::atomic<std::uint64_t>>(0)), queue_("com.brivora.library.scan") {}

MediaLibraryScanner::~MediaLibraryScanner() { ++*latestGeneration_; }

void MediaLibraryScanner::refresh(const QString& folder, Completion completion) {
  const std::uint64_t generation = ++*latestGeneration_;
  queue_.async([latest = latestGeneration_, generation, folder, completion = std::move(completion)]() mutable {
    const auto isStale = [&latest, generation] { return latest->load() != generation; };
    auto entries = scanMediaLibrary(folder, isStale);
    // A stale walk returns nothing.
    if (isStale()) return;
    // Checked again on the main thread: a refresh may have come in meanwhile.
    MainQueue::post([latest, generation, entries = std::move(entries), completion = std::move(completion)]() mutable {
      if (latest->load() == generation) completion(std::move(entries));
    });
  });
}
