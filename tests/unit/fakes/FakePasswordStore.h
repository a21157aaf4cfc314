#pragma once

#include "core/MainQueue.h"
#include "platform/system/PasswordStore.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

// An in-memory keyring that can be made unavailable, slow to answer
// lookups (a keyring waiting on its unlock prompt, which the user answers
// after the caller gave up), or slow to store (stores wait while held). Callable from any thread; set it up
// before the model is built, and read it back through the locked getters
// while the model may still be writing.
class FakePasswordStore : public PasswordStore {
 public:
  using Item = std::pair<QString, QString>;  // service, account

  FakePasswordStore() = default;
  FakePasswordStore& operator=(const FakePasswordStore& other) {
    available = other.available;
    unansweredLookups = other.unansweredLookups;
    refusedStores = other.refusedStores;
    stores = other.stores;
    clears = other.clears;
    items = other.items;
    return *this;
  }

  Status store(const QString& service, const QString& account, const QString& secret) override {
    std::unique_lock lock(mutex_);
    noteThread();
    ++heldStores;
    storesReleased_.wait(lock, [this] { return !storesHeld; });
    --heldStores;
    if (!available) return Status::unavailable;
    if (refusedStores > 0) {
      --refusedStores;
      return Status::unavailable;
    }
    items[{service, account}] = secret;
    ++stores;
    return Status::ok;
  }
  Status lookup(const QString& service, const QString& account, QString& secret) override {
    std::lock_guard lock(mutex_);
    if (!available) return Status::unavailable;
    if (unansweredLookups > 0) {
      --unansweredLookups;
      return Status::unavailable;
    }
    const auto found = items.find({service, account});
    if (found == items.end()) return Status::notFound;
    secret = found->second;
    return Status::ok;
  }
  Status clear(const QString& service, const QString& account) override {
    std::lock_guard lock(mutex_);
    noteThread();
    if (!available) return Status::unavailable;
    ++clears;
    return items.erase({service, account}) ? Status::ok : Status::notFound;
  }

  std::optional<QString> secret(const Item& item) const {
    std::lock_guard lock(mutex_);
    const auto found = items.find(item);
    return found == items.end() ? std::nullopt : std::optional(found->second);
  }
  int storeCount() const {
    std::lock_guard lock(mutex_);
    return stores;
  }
  int clearCount() const {
    std::lock_guard lock(mutex_);
    return clears;
  }
  int mainThreadWriteCount() const {
    std::lock_guard lock(mutex_);
    return mainThreadWrites;
  }
  void setAvailable(bool value) {
    std::lock_guard lock(mutex_);
    available = value;
  }
  // Stores wait from now until released.
  void holdStores() {
    std::lock_guard lock(mutex_);
    storesHeld = true;
  }
  void releaseStores() {
    {
      std::lock_guard lock(mutex_);
      storesHeld = false;
    }
    storesReleased_.notify_all();
  }
  // Stores waiting to be released.
  int heldStoreCount() const {
    std::lock_guard lock(mutex_);
    return heldStores;
  }

  bool available = true;
  int unansweredLookups = 0;  // the next lookups time out
  int refusedStores = 0;      // the next stores fail, as a refused or timed-out one does
  int stores = 0;
  int clears = 0;
  // Stores and clears made on the main thread, where a keyring that waits
  // on its unlock prompt would freeze the program.
  int mainThreadWrites = 0;
  std::map<Item, QString> items;

 private:
  void noteThread() {
    if (MainQueue::isCurrentThreadMain()) ++mainThreadWrites;
  }

  bool storesHeld = false;
  int heldStores = 0;
  mutable std::mutex mutex_;
  std::condition_variable storesReleased_;
};
