#pragma once

#include "core/SerialQueue.h"
#include "platform/system/PasswordStore.h"

#include <chrono>

// PasswordStore over libsecret (the freedesktop Secret Service, such as
// gnome-keyring). An item is matched by its "service" and "account"
// attributes only and is created in the default collection; store() replaces
// it in one step. clear() removes
// every matching item and answers notFound when there was none. An item that
// stays locked (the user refused or could not be asked to unlock it) makes
// lookup() and clear() answer unavailable, never notFound.
//
// A keyring call can block for as long as an unlock prompt stays open or a
// hung service keeps silent. Each call therefore runs libsecret's blocking
// API on the store's own queue, which keeps this interface synchronous, while
// the caller waits at most `timeout`. Past it the caller gets unavailable and
// the call is cancelled through its GCancellable, so that it ends instead of
// holding up the queue and the calls behind it.
class LibsecretPasswordStore : public PasswordStore {
 public:
  explicit LibsecretPasswordStore(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  Status store(const QString& service, const QString& account, const QString& secret) override;
  Status lookup(const QString& service, const QString& account, QString& secret) override;
  Status clear(const QString& service, const QString& account) override;

 private:
  const std::chrono::milliseconds timeout_;
  // A call still running here was cancelled when its caller gave up on it,
  // so destroying the queue (which joins its thread) waits only for libsecret
  // to unwind that call.
  SerialQueue queue_{"com.brivora.secrets"};
};
