#pragma once

#include "live/LiveSettings.h"

#include <QString>

#include <array>
#include <optional>

class SecureSecretsVault;

// The live settings' two stream keys in the keyring. It remembers what the
// keyring is known to hold for each key, so that a key is written only when
// the user changed it, and a key the keyring could not be asked for (locked,
// waiting on an unlock prompt, too slow) is never erased by the blank that
// stands in for it in memory.
class StreamKeyring {
 public:
  explicit StreamKeyring(SecureSecretsVault& vault);

  // At launch. A key an older version left in the settings value moves into
  // the keyring and stays in `config`; the others are read into it, blank
  // when there is none or it cannot be read. Writes to the keyring only to
  // move a key. False when a key could not be moved: the settings value must
  // keep it then.
  bool restore(LiveStreamConfig& config);

  // After the user's write of the live settings: stores the keys that differ
  // from what the keyring holds. A key still unknown is written only when the
  // user gave one or blanked the one given. False when the keyring refused.
  bool keep(const LiveStreamConfig& before, const LiveStreamConfig& now);

  // The keys not known yet are asked for again and filled into `config`.
  // False while the primary key is still unknown.
  bool readUnknownKeys(LiveStreamConfig& config);
  bool isPrimaryKeyUnknown() const;

 private:
  struct Key {
    QString account;
    QString LiveStreamConfig::*field;
    std::optional<QString> held;  // what the keyring holds; none while unknown
  };

  void read(Key& key, LiveStreamConfig& config);

  SecureSecretsVault& vault_;
  std::array<Key, 2> keys_;
};
