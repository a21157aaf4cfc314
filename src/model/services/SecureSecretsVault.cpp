#include "model/services/SecureSecretsVault.h"

#include "platform/system/PasswordStore.h"

namespace {
QString serviceName() { return QString::fromUtf16(SecureSecretsVault::service); }
}  // namespace

SecureSecretsVault::SecureSecretsVault(PasswordStore& store) : store_(store) {}

bool SecureSecretsVault::save(const QString& secret, const QString& account) {
  if (secret.isEmpty()) return store_.clear(serviceName(), account) != PasswordStore::Status::unavailable;
  // The new key replaces the old one in one step: a store that fails leaves
  // the old key in place.
  return store_.store(serviceName(), account, secret) == PasswordStore::Status::ok;
}

SecureSecretsVault::Reading SecureSecretsVault::read(const QString& account) {
  QString secret;
  switch (store_.lookup(serviceName(), account, secret)) {
    case PasswordStore::Status::ok: return {Reading::State::found, secret};
    case PasswordStore::Status::notFound: return {Reading::State::absent, {}};
    case PasswordStore::Status::unavailable: break;
  }
  return {Reading::State::unknown, {}};
}

void SecureSecretsVault::deleteSecret(const QString& account) { store_.clear(serviceName(), account); }
