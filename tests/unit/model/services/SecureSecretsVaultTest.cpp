/*
 * Checks SecureSecretsVault against FakePasswordStore, a keyring each test can steer through
 * public counters and flags. Every test first saves a secret through the vault. It then makes the
 * fake refuse a store, ignore a lookup or become unavailable, and reads back with read(), whose
 * Reading carries a state of found, absent or unknown beside the secret. The tests pin three
 * rules: an empty secret removes the item instead of storing it, a lookup without an answer reads
 * as unknown rather than absent, and a failed store or an unavailable keyring leaves the earlier
 * secret in place.
 */
#include "model/services/SecureSecretsVault.h"

#include "fakes/FakePasswordStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using State = SecureSecretsVault::Reading::State;
}  // namespace

TEST(SecureSecretsVault, savesUnderItsServiceAndAnEmptySecretOnlyRemoves) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  EXPECT_TRUE(vault.save(u"live_abc"_s, u"primaryStreamKey"_s));
  // The fake keys each item by a service string paired with the account name passed to save.
  EXPECT_EQ(keyring.items.at({u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}), u"live_abc"_s);
  EXPECT_EQ(vault.read(u"primaryStreamKey"_s).secret, u"live_abc"_s);
  EXPECT_TRUE(vault.save(u""_s, u"primaryStreamKey"_s));
  EXPECT_TRUE(keyring.items.empty());
  // stores is still 1, so the empty save removed the item without calling the store a second time.
  EXPECT_EQ(keyring.stores, 1);
  EXPECT_EQ(vault.read(u"primaryStreamKey"_s).state, State::absent);
}

// "No item" and "no answer" must stay apart: a caller that took the second for
// the first would go on to erase the key.
TEST(SecureSecretsVault, aKeyringThatDoesNotAnswerIsUnknownNotAbsent) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  ASSERT_TRUE(vault.save(u"old"_s, u"primaryStreamKey"_s));

  // Only the next lookup goes unanswered; the read after it gets a normal reply from the fake.
  keyring.unansweredLookups = 1;
  const SecureSecretsVault::Reading timedOut = vault.read(u"primaryStreamKey"_s);
  EXPECT_EQ(timedOut.state, State::unknown);
  // An unknown reading carries no secret, so a caller must look at state and not at an empty
  // secret.
  EXPECT_TRUE(timedOut.secret.isEmpty());

  const SecureSecretsVault::Reading answered = vault.read(u"primaryStreamKey"_s);
  EXPECT_EQ(answered.state, State::found);
  EXPECT_EQ(answered.secret, u"old"_s);
  EXPECT_EQ(vault.read(u"secondaryStreamKey"_s).state, State::absent);
}

// A new key that cannot be stored must not take the old one with it.
TEST(SecureSecretsVault, aChangedKeyThatCannotBeStoredLeavesTheOldKey) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  ASSERT_TRUE(vault.save(u"old"_s, u"primaryStreamKey"_s));
  // Rejects one store only, so the later save of "new" goes through.
  keyring.refusedStores = 1;
  EXPECT_FALSE(vault.save(u"new"_s, u"primaryStreamKey"_s));
  EXPECT_EQ(vault.read(u"primaryStreamKey"_s).secret, u"old"_s);
  EXPECT_TRUE(vault.save(u"new"_s, u"primaryStreamKey"_s));
  EXPECT_EQ(vault.read(u"primaryStreamKey"_s).secret, u"new"_s);
  // clears stays at 0: the item was not cleared before the new store was tried, and that is what
  // keeps the old key when the store is refused.
  EXPECT_EQ(keyring.clears, 0);
}

TEST(SecureSecretsVault, anUnavailableKeyringReadsAsUnknownAndSaysSaveAndRemovalFailed) {
  FakePasswordStore keyring;
  SecureSecretsVault vault(keyring);
  ASSERT_TRUE(vault.save(u"old"_s, u"primaryStreamKey"_s));
  // With the keyring unavailable, writing and removing both report false, and the fake's map still
  // holds the old secret.
  keyring.available = false;
  EXPECT_FALSE(vault.save(u"new"_s, u"primaryStreamKey"_s));
  EXPECT_FALSE(vault.save(u""_s, u"primaryStreamKey"_s));
  EXPECT_EQ(vault.read(u"primaryStreamKey"_s).state, State::unknown);
  EXPECT_EQ(keyring.items.at({u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}), u"old"_s);
}
