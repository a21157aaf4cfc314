/*
 * Checks that MediaLibraryScanner's refresh delivers through the main queue only after refresh has
 * returned; that a newer refresh drops an older one whether still scanning or already waiting on
 * the main queue; that destroying the scanner drops a pending delivery; and that a missing folder
 * gives an empty list.
 */
#include "library/MediaLibraryScanner.h"

#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "LibraryTestFiles.h"
#include "core/MainQueue.h"
#include "library/MediaLibraryScan.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Only a broken scanner takes longer.
constexpr std::chrono::seconds scanLimit{10};

// Everything posted to the main thread before this call has run afterwards.
void drainMainQueue() {
  // Fails the calling test if the posted task has not run within scanLimit.
  bool reached = false;
  MainQueue::post([&reached] { reached = true; });
  ASSERT_TRUE(spinUntil([&reached] { return reached; }, scanLimit));
}

struct Delivery {
  std::optional<std::vector<LibraryMediaEntry>> entries;
  bool onMainThread = false;

  // Captures this, so the Delivery must outlive any delivery the scanner may still make; the
  // thread is noted for the main-thread check.
  MediaLibraryScanner::Completion receiver() {
    return [this](std::vector<LibraryMediaEntry> list) {
      onMainThread = MainQueue::isCurrentThreadMain();
      entries = std::move(list);
    };
  }
};

class MediaLibraryScannerRefresh : public IsolatedEnvironment {
 protected:
  // first holds one file in a day folder and second two at its top, so a list's size tells which
  // folder was scanned.
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    first = root() + u"/first"_s;
    second = root() + u"/second"_s;
    writeMediaFile(first + u"/2025-03-04/a.mp4"_s);
    writeMediaFile(second + u"/b.png"_s);
    writeMediaFile(second + u"/c.m4a"_s);
  }

  QString first, second;
};

}  // namespace

TEST_F(MediaLibraryScannerRefresh, deliversTheScanOnTheMainThreadAfterReturning) {
  MediaLibraryScanner scanner;
  Delivery delivery;
  scanner.refresh(first, delivery.receiver());
  EXPECT_FALSE(delivery.entries);  // not before the main loop gets to it
  ASSERT_TRUE(spinUntil([&] { return delivery.entries.has_value(); }, scanLimit));
  EXPECT_TRUE(delivery.onMainThread);
  ASSERT_EQ(delivery.entries->size(), 1u);
  EXPECT_EQ(delivery.entries->front().id, first + u"/2025-03-04/a.mp4"_s);
}

TEST_F(MediaLibraryScannerRefresh, aNewerRefreshWinsAndTheOlderIsNeverDelivered) {
  MediaLibraryScanner scanner;
  Delivery older, newer;
  scanner.refresh(first, older.receiver());
  scanner.refresh(second, newer.receiver());
  ASSERT_TRUE(spinUntil([&] { return newer.entries.has_value(); }, scanLimit));
  // Gives any older delivery already posted its chance to run before checking it never came.
  drainMainQueue();
  EXPECT_FALSE(older.entries);
  // The delivered list equals a direct scan of the same folder.
  EXPECT_EQ(*newer.entries, scanMediaLibrary(second, [] { return false; }));
  EXPECT_EQ(newer.entries->size(), 2u);

  // The overtaken scan leaves the scanner fit for the next refresh.
  Delivery again;
  scanner.refresh(first, again.receiver());
  ASSERT_TRUE(spinUntil([&] { return again.entries.has_value(); }, scanLimit));
  EXPECT_EQ(again.entries->size(), 1u);
}

TEST_F(MediaLibraryScannerRefresh, aFinishedScanNotYetDeliveredIsDroppedByANewerRefresh) {
  MediaLibraryScanner scanner;
  Delivery older, newer;
  scanner.refresh(first, older.receiver());
  // The main loop does not run meanwhile, so the older list waits undelivered
  // on the main queue when the newer refresh comes in.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  scanner.refresh(second, newer.receiver());
  ASSERT_TRUE(spinUntil([&] { return newer.entries.has_value(); }, scanLimit));
  EXPECT_FALSE(older.entries);
}

TEST_F(MediaLibraryScannerRefresh, aScanPendingWhenTheScannerGoesAwayIsDropped) {
  auto scanner = std::make_unique<MediaLibraryScanner>();
  Delivery delivery;
  scanner->refresh(first, delivery.receiver());
  // Destroyed straight after refresh; draining then lets any delivery already posted run.
  scanner.reset();
  drainMainQueue();
  EXPECT_FALSE(delivery.entries);
}

TEST_F(MediaLibraryScannerRefresh, aMissingFolderDeliversAnEmptyList) {
  MediaLibraryScanner scanner;
  Delivery delivery;
  scanner.refresh(root() + u"/missing"_s, delivery.receiver());
  ASSERT_TRUE(spinUntil([&] { return delivery.entries.has_value(); }, scanLimit));
  EXPECT_TRUE(delivery.entries->empty());
}
