#pragma once

#include <QString>

#include <optional>

// The desktop keyring's generic-password items, one per (service, account).
class PasswordStore {
 public:
  enum class Status { ok, notFound, unavailable };

  virtual ~PasswordStore() = default;

  // Stores the secret, replacing the item of the same service and account in
  // one step: when it fails, an earlier item is left as it was.
  virtual Status store(const QString& service, const QString& account, const QString& secret) = 0;
  // The item's secret; notFound when there is none, unavailable when the
  // keyring cannot be reached, is locked or does not answer in time.
  virtual Status lookup(const QString& service, const QString& account, QString& secret) = 0;
  virtual Status clear(const QString& service, const QString& account) = 0;
};
