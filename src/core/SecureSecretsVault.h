#pragma once

#include <QString>

#include <optional>

class PasswordStore;

// Keeps secrets such as stream keys in the desktop keyring, one item per
// account, never in the settings file.
class SecureSecretsVault {
 public:
  static constexpr auto service = u"com.brivora.secrets.v2";

  explicit SecureSecretsVault(PasswordStore& store);

  // Replaces the account's secret; an empty secret only removes it. False when
  // the keyring could not store it: the caller then keeps it in memory only.
  bool save(const QString& secret, const QString& account);
  // The account's secret, or none (no item, keyring unavailable).
  std::optional<QString> read(const QString& account);
  void deleteSecret(const QString& account);

 private:
  PasswordStore& store_;
};
