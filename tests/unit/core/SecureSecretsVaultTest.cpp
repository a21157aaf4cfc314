/*
 * Checks that SecureSecretsVault writes a secret into the injected FakePasswordStore under a fixed
 * service name and that saving an empty secret deletes the entry instead of storing it. It also
 * checks that an unavailable keyring makes save return false and makes read give nothing, even for
 * a secret saved earlier.
 */
#include "core/SecureSecretsVault.h"

#include "fakes/FakePasswordStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SecureSecretsVault, savesUnderItsServiceAndAnEmptySecretOnlyRemoves) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  EXPECT_TRUE(vault.save(u"live_abc"_s, u"primaryStreamKey"_s));
  EXPECT_EQ(keyring.items.at({u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}), u"live_abc"_s);
  EXPECT_TRUE(vault.save(u""_s, u"primaryStreamKey"_s));
  EXPECT_TRUE(keyring.items.empty());
  // The count stays at 1 because the empty save went through clear, which never increments stores.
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
