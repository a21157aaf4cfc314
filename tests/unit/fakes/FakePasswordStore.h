#pragma once

#include "platform/system/PasswordStore.h"

#include <map>
#include <utility>

// An in-memory keyring that can be made unavailable.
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
    const auto found = items.find({service, account});
    if (found == items.end()) return Status::notFound;
    secret = found->second;
    return Status::ok;
  }
  Status clear(const QString& service, const QString& account) override {
    if (!available) return Status::unavailable;
    return items.erase({service, account}) ? Status::ok : Status::notFound;
  }

  bool available = true;
  int stores = 0;
  std::map<std::pair<QString, QString>, QString> items;
};
