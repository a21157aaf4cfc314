#pragma once

#include "platform/system/PasswordStore.h"

#include <map>
#include <utility>

// An in-memory keyring that can be made unavailable, or slow to answer
// lookups only: a keyring waiting on its unlock prompt, which the user
// answers after the caller gave up.
class FakePasswordStore : public PasswordStore {
 public:
  Status store(const QString& service, const QString& account, const QString& secret) override {
    if (!available) return Status::unavailable;
    items[{service, account}] = secret;
    ++stores;
    return Status::ok;
  }
  Status lookup(const QString& service, const QString& account, QString& secret) override {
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
    if (!available) return Status::unavailable;
    ++clears;
    return items.erase({service, account}) ? Status::ok : Status::notFound;
  }

  bool available = true;
  int unansweredLookups = 0;  // the next lookups time out
  int stores = 0;
  int clears = 0;
  std::map<std::pair<QString, QString>, QString> items;
};
