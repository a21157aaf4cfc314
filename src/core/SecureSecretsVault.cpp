/*
 * Keeps secrets in the keyring through PasswordStore, all under one fixed service name with the
 * account as the item key; saving always clears the account's old item before storing anything.
 */
#include "core/SecureSecretsVault.h"

#include "platform/system/PasswordStore.h"

namespace {
QString serviceName() { return QString::fromUtf16(SecureSecretsVault::service); }
}  // namespace

SecureSecretsVault::SecureSecretsVault(PasswordStore& store) : store_(store) {}

bool SecureSecretsVault::save(const QString& secret, const QString& account) {
  // Deleting first means an empty secret, or a store that then fails, leaves no stale item behind.
  deleteSecret(account);
  if (secret.isEmpty()) return true;
  return store_.store(serviceName(), account, secret) == PasswordStore::Status::ok;
}

std::optional<QString> SecureSecretsVault::read(const QString& account) {
  QString secret;
  if (store_.lookup(serviceName(), account, secret) != PasswordStore::Status::ok) return std::nullopt;
  return secret;
}

void SecureSecretsVault::deleteSecret(const QString& account) { store_.clear(serviceName(), account); }
