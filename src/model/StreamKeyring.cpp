#include "model/StreamKeyring.h"

#include "model/services/SecureSecretsVault.h"

StreamKeyring::StreamKeyring(SecureSecretsVault& vault)
    : vault_(vault),
      keys_{Key{QStringLiteral("primaryStreamKey"), &LiveStreamConfig::primaryStreamKey, std::nullopt},
            Key{QStringLiteral("secondaryStreamKey"), &LiveStreamConfig::secondaryStreamKey, std::nullopt}} {}

bool StreamKeyring::restore(LiveStreamConfig& config) {
  bool allMoved = true;
  for (Key& key : keys_) {
    const QString& legacy = config.*key.field;
    if (legacy.isEmpty()) {
      read(key, config);
    } else if (vault_.save(legacy, key.account)) {
      key.held = legacy;
    } else {
      allMoved = false;
    }
  }
  return allMoved;
}

bool StreamKeyring::keep(const LiveStreamConfig& before, const LiveStreamConfig& now) {
  bool stored = true;
  for (Key& key : keys_) {
    const QString& value = now.*key.field;
    const bool changed = key.held ? *key.held != value : !value.isEmpty() || !(before.*key.field).isEmpty();
    if (!changed) continue;
    if (vault_.save(value, key.account)) {
      key.held = value;
    } else {
      key.held.reset();  // the old item may or may not be gone
      stored = false;
    }
  }
  return stored;
}

bool StreamKeyring::readUnknownKeys(LiveStreamConfig& config) {
  for (Key& key : keys_) {
    if (!key.held && (config.*key.field).isEmpty()) read(key, config);
  }
  return !isPrimaryKeyUnknown();
}

bool StreamKeyring::isPrimaryKeyUnknown() const { return !keys_[0].held; }

void StreamKeyring::read(Key& key, LiveStreamConfig& config) {
  const SecureSecretsVault::Reading reading = vault_.read(key.account);
  switch (reading.state) {
    case SecureSecretsVault::Reading::State::found:
    case SecureSecretsVault::Reading::State::absent:
      key.held = reading.secret;
      config.*key.field = reading.secret;
      return;
    case SecureSecretsVault::Reading::State::unknown:
      key.held.reset();
      return;
  }
}
