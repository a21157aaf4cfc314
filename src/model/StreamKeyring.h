#pragma once

#include "core/SerialQueue.h"
#include "live/LiveSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <mutex>
#include <optional>

class SecureSecretsVault;

// The live destinations' stream keys in the keyring, each under the account
// named as the key's field in the stored live settings. It remembers what the
// keyring is known to hold for each key, so that a key is written only when
// the user changed it, and a key the keyring could not be asked for (locked,
// waiting on an unlock prompt, too slow) is never erased by the blank that
// stands in for it in memory.
//
// The user's changes are written on a queue of their own: a keyring call can
// take seconds (an unlock prompt, a slow service), and a key typed one
// character at a time would otherwise hold up the main thread at every
// character. While one write runs, later changes of the same key wait as one
// write of the newest value. Main thread only, apart from that queue.
class StreamKeyring {
 public:
  // `storeRefused` runs on the main thread when the keyring did not take the
  // newest value of a key.
  StreamKeyring(SecureSecretsVault& vault, std::function<void()> storeRefused);

  // At launch. A key an older version left in the settings value moves into
  // the keyring and stays in `config`; the others are read into it, blank
  // when there is none or it cannot be read. Writes to the keyring only to
  // move a key. False when a key could not be moved: the settings value must
  // keep it then.
  bool restore(LiveStreamConfig& config);

  // After the user's write of the live settings: hands the keys that differ
  // from what the keyring holds, or is about to hold, to the writing queue
  // and returns at once. A key still unknown is written only when the user
  // gave one or blanked the one given.
  void keep(const LiveStreamConfig& before, const LiveStreamConfig& now);

  // The keys not known yet, and not being written, are asked for again and
  // filled into `config`. False while the first destination's key is still
  // unknown.
  bool readUnknownKeys(LiveStreamConfig& config);
  bool isPrimaryKeyUnknown() const;

 private:
  // One per destination, in their order.
  struct Key {
    QString account;
    std::optional<QString> held;    // what the keyring holds; none while unknown
    std::optional<QString> handed;  // the newest value given to the queue, until it is written
    int handedNumber = 0;           // counts the values given to the queue
  };
  // The value a key's next write takes, shared with the queue.
  struct Waiting {
    QString value;
    int number = 0;
  };

  void read(size_t index, LiveStreamConfig& config);
  void hand(size_t index, const QString& value);
  void write(size_t index);
  void written(size_t index, const QString& value, int number, bool stored);

  SecureSecretsVault& vault_;
  std::function<void()> storeRefused_;
  std::array<Key, liveDestinationSlots.size()> keys_;
  std::mutex waitingMutex_;
  std::array<std::optional<Waiting>, liveDestinationSlots.size()> waiting_;
  // Answers from the queue are dropped once this is gone.
  QObject answers_;
  // Last: going first, it makes the writes still waiting (the key typed
  // just before quitting) while everything they use exists.
  SerialQueue writes_{"com.brivora.secrets.writes"};
};
