#include "platform/system/libsecret/LibsecretPasswordStore.h"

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

// Every item of the service and account, locked ones included: libsecret's
// own lookup and clear pass over an item that stays locked (no unlock prompt,
// or one refused) as if there were none, and a launch that took "none" for
// an answer would go on to erase the key. A locked item is unlocked first
// where the keyring can ask the user.
GList* matchingItems(const QByteArray& service, const QByteArray& account, int flags, GCancellable* cancellable,
                     GError** error) {
  GHashTable* attributes =
      secret_attributes_build(&schema, "service", service.constData(), "account", account.constData(), nullptr);
  GList* items = secret_service_search_sync(
      nullptr, &schema, attributes, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | flags),
      cancellable, error);
  g_hash_table_unref(attributes);
  return items;
}

// The keyring replaces an item only when all its attributes match, the
// schema's name among them: an item of the same service and account that
// an older release or another tool wrote under another name would be found
// beside the new one. Those go once the new one is stored; a failure to
// remove them leaves the new one in place.
void removeItemsOfOtherSchemas(const QByteArray& service, const QByteArray& account, GCancellable* cancellable) {
  GError* error = nullptr;
  GList* items = matchingItems(service, account, SECRET_SEARCH_NONE, cancellable, &error);
  if (error) {
    g_error_free(error);
    return;
  }
  for (GList* item = items; item; item = item->next) {
    GHashTable* attributes = secret_item_get_attributes(SECRET_ITEM(item->data));
    const auto* name = static_cast<const gchar*>(g_hash_table_lookup(attributes, "xdg:schema"));
    if (g_strcmp0(name, schema.name) != 0 && !secret_item_delete_sync(SECRET_ITEM(item->data), cancellable, &error)) {
      g_error_free(error);
      error = nullptr;
    }
    g_hash_table_unref(attributes);
  }
  g_list_free_full(items, g_object_unref);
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
        // Replaces our own item of the service and account in one step.
        secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                   cancellable, &error, "service", service.constData(), "account",
                                   account.constData(), nullptr);
        if (error) return failed(error);
        removeItemsOfOtherSchemas(service, account, cancellable);
        return Status::ok;
      },
      Status::unavailable);
}

Status LibsecretPasswordStore::lookup(const QString& service, const QString& account, QString& secret) {
  using Answer = std::pair<Status, QString>;
  auto [status, text] = callWithin<Answer>(
      queue_, timeout_,
      [service = service.toUtf8(), account = account.toUtf8()](GCancellable* cancellable) {
        GError* error = nullptr;
        GList* items = matchingItems(service, account, SECRET_SEARCH_LOAD_SECRETS, cancellable, &error);
        if (error) return Answer{failed(error), {}};
        // Items whose secret did not come stayed locked.
        Answer answer{items ? Status::unavailable : Status::notFound, {}};
        for (GList* item = items; item; item = item->next) {
          if (SecretValue* value = secret_item_get_secret(SECRET_ITEM(item->data))) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            answer = {Status::ok, QString::fromUtf8(bytes, static_cast<qsizetype>(length))};
            secret_value_unref(value);
            break;
          }
        }
        g_list_free_full(items, g_object_unref);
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
        GList* items = matchingItems(service, account, SECRET_SEARCH_NONE, cancellable, &error);
        if (error) return failed(error);
        Status status = items ? Status::ok : Status::notFound;
        for (GList* item = items; item && status == Status::ok; item = item->next) {
          // A locked item refuses to go.
          if (!secret_item_delete_sync(SECRET_ITEM(item->data), cancellable, &error)) status = failed(error);
        }
        g_list_free_full(items, g_object_unref);
        return status;
      },
      Status::unavailable);
}
