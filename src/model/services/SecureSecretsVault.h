#pragma once

#include <QString>

class PasswordStore;

// Keeps secrets such as stream keys in the desktop keyring, one item per
// account, never in the settings file.
class SecureSecretsVault {
 public:
  static constexpr auto service = u"com.brivora.secrets.v2";

  // What the keyring said about one account. Unknown when it could not be
  // asked (unreachable, locked, no answer in time): that says nothing about
  // whether a secret is stored, so it must never be taken for "none".
  struct Reading {
    enum class State { found, absent, unknown };
    State state = State::unknown;
    QString secret;  // when found
  };

  explicit SecureSecretsVault(PasswordStore& store);

  // Replaces the account's secret in one step; an empty secret only removes
  // it. False when the keyring could not store it (the earlier secret then
  // stays), or could not be asked to remove it: the caller then keeps it in
  // memory only.
  bool save(const QString& secret, const QString& account);
  Reading read(const QString& account);
  void deleteSecret(const QString& account);

 private:
  PasswordStore& store_;
};
