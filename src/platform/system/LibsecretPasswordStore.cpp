#include "platform/system/LibsecretPasswordStore.h"

#include "core/Localization.h"

// Qt's `signals` keyword would rename a field in GLib's D-Bus headers.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

using Status = PasswordStore::Status;

// The name only tags new items: DONT_MATCH_NAME makes lookups and clears
// match the two attributes alone.
const SecretSchema schema = {
    "com.brivora.secrets",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Whatever went wrong (no secret service, a locked collection, a D-Bus
// failure, a cancelled call), the keyring could not answer.
Status failed(GError* error) {
  g_error_free(error);
  return Status::unavailable;
}

// Runs `call` on the queue and waits at most `limit`. The cancellable is
// shared with the task so that it outlives a caller who gave up.
template <typename R>
R callWithin(SerialQueue& queue, std::chrono::milliseconds limit, std::function<R(GCancellable*)> call,
             R timedOut) {
  std::shared_ptr<GCancellable> cancellable(g_cancellable_new(), g_object_unref);
  std::optional<R> result =
      queue.syncWithin<R>(limit, [cancellable, call = std::move(call)] { return call(cancellable.get()); });
  if (result) return std::move(*result);
  g_cancellable_cancel(cancellable.get());
  return timedOut;
}

}  // namespace

LibsecretPasswordStore::LibsecretPasswordStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

Status LibsecretPasswordStore::store(const QString& service, const QString& account, const QString& secret) {
  return callWithin<Status>(
      queue_, timeout_,
      [service = service.toUtf8(), account = account.toUtf8(),
       label = (AppBrand::fullName + QStringLiteral(" — ") + account).toUtf8(),
       secret = secret.toUtf8()](GCancellable* cancellable) {
        GError* error = nullptr;
        secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                   cancellable, &error, "service", service.constData(), "account",
                                   account.constData(), nullptr);
        return error ? failed(error) : Status::ok;
      },
      Status::unavailable);
}

Status LibsecretPasswordStore::lookup(const QString& service, const QString& account, QString& secret) {
  using Answer = std::pair<Status, QString>;
  auto [status, text] = callWithin<Answer>(
      queue_, timeout_,
      [service = service.toUtf8(), account = account.toUtf8()](GCancellable* cancellable) {
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(&schema, cancellable, &error, "service", service.constData(),
                                                   "account", account.constData(), nullptr);
        if (error) return Answer{failed(error), {}};
        if (!found) return Answer{Status::notFound, {}};
        Answer answer{Status::ok, QString::fromUtf8(found)};
        secret_password_free(found);
        return answer;
      },
      Answer{Status::unavailable, {}});
  if (status == Status::ok) secret = text;
  return status;
}

Status LibsecretPasswordStore::clear(const QString& service, const QString& account) {
  return callWithin<Status>(
      queue_, timeout_,
      [service = service.toUtf8(), account = account.toUtf8()](GCancellable* cancellable) {
        GError* error = nullptr;
        const gboolean removed = secret_password_clear_sync(&schema, cancellable, &error, "service",
                                                            service.constData(), "account", account.constData(),
                                                            nullptr);
        if (error) return failed(error);
        return removed ? Status::ok : Status::notFound;
      },
      Status::unavailable);
}
