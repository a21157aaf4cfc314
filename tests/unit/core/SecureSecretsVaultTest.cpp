#include "core/SecureSecretsVault.h"

#include "platform/system/PasswordStore.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// An in-memory keyring that can be made unavailable.
class FakePasswordStore : public PasswordStore {
 public:
  Status store(const QString& service, const QString& account, const QString& secret) override {
    if (!available) return Status::unavailable;
    items[{service, account}] = secret;
    ++stores;
    return Status::ok;
  }
  Status lookup(const QString& service, const QString& account, QString& secret) override {
    if (!available) return Status::unavailable;
    const auto found = items.find({service, account});
    if (found == items.end()) return Status::notFound;
    secret = found->second;
    return Status::ok;
  }
  Status clear(const QString& service, const QString& account) override {
    if (!available) return Status::unavailable;
    return items.erase({service, account}) ? Status::ok : Status::notFound;
  }

  bool available = true;
  int stores = 0;
  std::map<std::pair<QString, QString>, QString> items;
};

}  // namespace

TEST(SecureSecretsVault, savesUnderItsServiceAndAnEmptySecretOnlyRemoves) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  EXPECT_TRUE(vault.save(u"live_abc"_s, u"primaryStreamKey"_s));
  EXPECT_EQ(keyring.items.at({u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}), u"live_abc"_s);
  EXPECT_TRUE(vault.save(u""_s, u"primaryStreamKey"_s));
  EXPECT_TRUE(keyring.items.empty());
  EXPECT_EQ(keyring.stores, 1);
  EXPECT_FALSE(vault.read(u"primaryStreamKey"_s));
}

TEST(SecureSecretsVault, anUnavailableKeyringReadsAsNothingAndSaysSaveFailed) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  ASSERT_TRUE(vault.save(u"old"_s, u"primaryStreamKey"_s));
  keyring.available = false;
  EXPECT_FALSE(vault.save(u"new"_s, u"primaryStreamKey"_s));
  EXPECT_FALSE(vault.read(u"primaryStreamKey"_s));
}
