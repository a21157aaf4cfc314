/*
 * Keeps each live destination's stream key in the secure vault and records, per key, what the
 * vault holds and the newest value handed over for writing. Writes run on the serial queue, and
 * written brings each outcome back to the main thread.
 */
#include "model/StreamKeyring.h"

#include "core/MainQueue.h"
#include "model/services/SecureSecretsVault.h"

#include <utility>

StreamKeyring::StreamKeyring(SecureSecretsVault& vault, std::function<void()> storeRefused)
    : vault_(vault), storeRefused_(std::move(storeRefused)) {
  // Both arrays are sized by liveDestinationSlots, so index i names the destination at i in every
  // config.
  for (size_t index = 0; index < keys_.size(); ++index) {
    keys_[index].account = liveDestinationSlots[index].streamKeyField.toString();
  }
}

bool StreamKeyring::restore(LiveStreamConfig& config) {
  bool allMoved = true;
  for (size_t index = 0; index < keys_.size(); ++index) {
    Key& key = keys_[index];
    const QString& legacy = config.destinations[index].streamKey;
    // A blank legacy key means there is nothing to move, so the vault is read instead; a failed
    // save leaves held unknown and the key stays in config.
    if (legacy.isEmpty()) {
      read(index, config);
    } else if (vault_.save(legacy, key.account)) {
      key.held = legacy;
    } else {
      allMoved = false;
    }
  }
  return allMoved;
}

void StreamKeyring::keep(const LiveStreamConfig& before, const LiveStreamConfig& now) {
  for (size_t index = 0; index < keys_.size(); ++index) {
    const Key& key = keys_[index];
    const QString& value = now.destinations[index].streamKey;
    // A value still being written counts over what the vault held. With both unknown, only a typed
    // key or a cleared one is written: a blank before and a blank now writes nothing.
    const std::optional<QString>& expected = key.handed ? key.handed : key.held;
    const bool changed =
        expected ? *expected != value : !value.isEmpty() || !before.destinations[index].streamKey.isEmpty();
    if (changed) hand(index, value);
  }
}

bool StreamKeyring::readUnknownKeys(LiveStreamConfig& config) {
  for (size_t index = 0; index < keys_.size(); ++index) {
    const Key& key = keys_[index];
    // A key being written is the user's: the keyring's older one must not
    // come back over it.
    if (!key.held && !key.handed && config.destinations[index].streamKey.isEmpty()) read(index, config);
  }
  return !isPrimaryKeyUnknown();
}

bool StreamKeyring::isPrimaryKeyUnknown() const { return !keys_[0].held && !keys_[0].handed; }

void StreamKeyring::read(size_t index, LiveStreamConfig& config) {
  Key& key = keys_[index];
  const SecureSecretsVault::Reading reading = vault_.read(key.account);
  switch (reading.state) {
    case SecureSecretsVault::Reading::State::found:
    case SecureSecretsVault::Reading::State::absent:
      // Absent is handled like found: the key becomes known as reading.secret, which is also
      // copied into config; unknown leaves config untouched.
      key.held = reading.secret;
      config.destinations[index].streamKey = reading.secret;
      return;
    case SecureSecretsVault::Reading::State::unknown:
      key.held.reset();
      return;
  }
}

void StreamKeyring::hand(size_t index, const QString& value) {
  Key& key = keys_[index];
  key.handed = value;
  ++key.handedNumber;
  bool writeQueued = false;
  {
    std::lock_guard lock(waitingMutex_);
    writeQueued = waiting_[index].has_value();
    waiting_[index] = Waiting{value, key.handedNumber};
  }
  // A value already waiting is picked up by the write queued for it, so typing "a" then "ab"
  // before that write runs makes one write of "ab".
  if (!writeQueued) writes_.async([this, index] { write(index); });
}

// On the writing queue.
void StreamKeyring::write(size_t index) {
  Waiting next;
  {
    std::lock_guard lock(waitingMutex_);
    next = *std::exchange(waiting_[index], std::nullopt);
  }
  const bool stored = vault_.save(next.value, keys_[index].account);
  MainQueue::post(&answers_, [this, index, next, stored] { written(index, next.value, next.number, stored); });
}

void StreamKeyring::written(size_t index, const QString& value, int number, bool stored) {
  Key& key = keys_[index];
  if (stored) {
    key.held = value;
  } else {
    key.held.reset();  // the old item may or may not be gone
  }
  // Held follows every answer, but only the newest number clears handed or reports a refusal: with
  // numbers 1 and 2 sent, answer 1 returns here.
  if (number != key.handedNumber) return;  // a newer value is on its way
  key.handed.reset();
  if (!stored && storeRefused_) storeRefused_();
}
