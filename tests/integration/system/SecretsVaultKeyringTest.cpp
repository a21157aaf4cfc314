/*
 * Runs the secrets vault against a real keyring through the libsecret store, covering round trips
 * of varied texts, replacement, removal by an empty save, absent accounts, independent accounts
 * and items written under a different schema name. The fixture records every account it hands out
 * and deletes it both when handing it out and in TearDown, so items left by an interrupted run
 * cannot change a later result. labelsOfItems asks libsecret directly, apart from the store under
 * test, which items exist for an account, so the tests can count items rather than trust the
 * vault's own reading.
 */
#include "model/services/SecureSecretsVault.h"
#include "platform/system/libsecret/LibsecretPasswordStore.h"

#include "IsolatedEnvironment.h"

#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

// Qt's `signals` keyword would rename a field in GLib's D-Bus headers.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Converted once from the vault's UTF-16 constant, so searches and foreign writes name exactly the
// service the vault uses.
const QString vaultService = QString::fromUtf16(SecureSecretsVault::service);
using Reading = SecureSecretsVault::Reading;

// The keyring's own view, independent of the store under test: the labels of
// all items whose attributes name the vault's service and this account,
// whatever schema wrote them.
QStringList labelsOfItems(const QString& account) {
  // These arrays must outlive the hash table: the table was made without free functions and keeps
  // only their raw pointers.
  const QByteArray service = vaultService.toUtf8();
  const QByteArray name = account.toUtf8();
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service.constData()));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(name.constData()));
  GError* error = nullptr;
  // SECRET_SEARCH_ALL returns every matching item rather than the first, so a duplicate left
  // beside the vault's own item shows up as an extra label.
  GList* items = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  // The search results do not refer to the attribute table, so it can go as soon as the call
  // returns.
  g_hash_table_unref(attributes);
  QStringList labels;
  // The test is marked failed but keeps running; the empty list returned here is then no evidence
  // that the account has no items.
  if (error) {
    ADD_FAILURE() << "keyring search failed: " << error->message;
    g_error_free(error);
    return labels;
  }
  for (GList* item = items; item; item = item->next) {
    gchar* label = secret_item_get_label(SECRET_ITEM(item->data));
    labels << QString::fromUtf8(label);
    g_free(label);
  }
  // Unrefs each SecretItem as well as freeing the list nodes.
  g_list_free_full(items, g_object_unref);
  return labels;
}

// An item of the vault's service and account as an older release or
// secret-tool writes it: under a schema name of its own.
void storeUnderAnotherSchemaName(const QString& account, const char* secret) {
  // Two string attributes, ended by the entry with a null name; only the schema name differs from
  // what a caller matching on service and account would use.
  const SecretSchema foreign = {"org.example.OtherWriter",
                                SECRET_SCHEMA_NONE,
                                {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  GError* error = nullptr;
  // The attributes follow as name/value pairs ended by nullptr; the toUtf8() temporaries live
  // until the end of the full expression, so their pointers stay valid for the whole call.
  secret_password_store_sync(&foreign, SECRET_COLLECTION_DEFAULT, "written elsewhere", secret, nullptr, &error,
                             "service", vaultService.toUtf8().constData(), "account", account.toUtf8().constData(),
                             nullptr);
  // The message is streamed only when the assertion fails, so error is non-null when it is read;
  // being fatal inside a void helper, it only returns from here, hence callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(error, nullptr) << error->message;
}

class SecretsVaultKeyringTest : public IsolatedEnvironment {
 protected:
  void TearDown() override {
    // Every account handed out is deleted before the base class tears the environment down; the
    // results are not checked.
    for (const QString& name : accounts_) vault_.deleteSecret(name);
    IsolatedEnvironment::TearDown();
  }

  // The account, emptied now and again after the test.
  QString account(const QString& name) {
    // Deleting at hand-out also clears an item an earlier run left behind, which matters for the
    // fixed names such as primaryStreamKey.
    vault_.deleteSecret(name);
    accounts_ << name;
    return name;
  }
  // An account no other test or run uses.
  QString uniqueAccount(const QString& purpose) {
    // For example "stored-" followed by a fresh UUID, so parallel or repeated runs never share an
    // item.
    return account(purpose + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces));
  }

  // Declared before vault_ so it is constructed first; vault_ holds it from its initializer on.
  LibsecretPasswordStore store_;
  SecureSecretsVault vault_{store_};

 private:
  QStringList accounts_;
};

struct SavedText {
  const char* name;
  QString text;
};

// Prints only the row's name, so gtest output never carries the 12000-unit text of the long row.
void PrintTo(const SavedText& row, std::ostream* out) { *out << row.name; }

std::vector<SavedText> savedTexts() {
  // The long row repeats five code points 2000 times: 12000 UTF-16 units, 20000 UTF-8 bytes; the
  // padded row checks that nothing is trimmed.
  return {
      {"ascii", u"live_8412035_aBcDeFgHiJkLmNoPqRsTuVwXyZ"_s},
      {"korean", u"방송키-비밀번호"_s},
      {"emoji", u"🔑🎥 key"_s},
      {"mixed", u"스트림 🔴 live/abc?x=1&y=2"_s},
      {"spacesAndNewline", u"  padded key \n"_s},
      {"long", u"sk_한🔑"_s.repeated(2000)},
  };
}

class SecretsVaultRoundTripTest : public SecretsVaultKeyringTest, public ::testing::WithParamInterface<SavedText> {};

}  // namespace

TEST_P(SecretsVaultRoundTripTest, readReturnsExactlyTheSavedText) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"roundTrip"_s);
  // Fatal, so a failed save does not also report a misleading read.
  ASSERT_TRUE(vault_.save(GetParam().text, name));
  EXPECT_EQ(vault_.read(name).secret, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(SecretsVault, SecretsVaultRoundTripTest, ::testing::ValuesIn(savedTexts()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SecretsVaultKeyringTest, saveReturnsTrueAndLeavesOneLabelledItem) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"stored"_s);
  EXPECT_TRUE(vault_.save(u"live_abc"_s, name));
  // Exactly one item, with the vault's label prefix followed by the account name.
  EXPECT_EQ(labelsOfItems(name), QStringList{u"Solvane — "_s + name});
}

TEST_F(SecretsVaultKeyringTest, savingAgainReplacesTheEarlierKey) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"replaced"_s);
  ASSERT_TRUE(vault_.save(u"first_key"_s, name));
  ASSERT_TRUE(vault_.save(u"second_key"_s, name));
  EXPECT_EQ(vault_.read(name).secret, u"second_key"_s);
  // A count of one shows the second save replaced the first item rather than adding beside it.
  EXPECT_EQ(labelsOfItems(name).size(), 1);
}

TEST_F(SecretsVaultKeyringTest, savingAnEmptyKeyRemovesTheItem) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"emptied"_s);
  ASSERT_TRUE(vault_.save(u"live_abc"_s, name));
  EXPECT_TRUE(vault_.save(u""_s, name));
  // An empty save reads back as absent, not unknown, so the removal itself succeeded.
  EXPECT_EQ(vault_.read(name).state, Reading::State::absent);
  EXPECT_TRUE(labelsOfItems(name).isEmpty());
}

TEST_F(SecretsVaultKeyringTest, anAccountNeverSavedReadsAsNothingAndDeletingItChangesNothing) {
  REQUIRE_TEST_SERVICE("keyring");
  // The saved account shows that deleting a never-saved one leaves other items alone.
  const QString kept = uniqueAccount(u"kept"_s);
  const QString neverSaved = uniqueAccount(u"neverSaved"_s);
  ASSERT_TRUE(vault_.save(u"live_kept"_s, kept));
  EXPECT_EQ(vault_.read(neverSaved).state, Reading::State::absent);
  vault_.deleteSecret(neverSaved);
  EXPECT_EQ(vault_.read(neverSaved).state, Reading::State::absent);
  EXPECT_EQ(vault_.read(kept).secret, u"live_kept"_s);
}

TEST_F(SecretsVaultKeyringTest, aMissingItemIsNotFoundRatherThanUnavailable) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"missing"_s);
  QString secret = u"untouched"_s;
  // On notFound the output argument keeps its earlier value, and clear reports notFound too
  // instead of unavailable or success.
  EXPECT_EQ(store_.lookup(vaultService, name, secret), PasswordStore::Status::notFound);
  EXPECT_EQ(secret, u"untouched"_s);
  EXPECT_EQ(store_.clear(vaultService, name), PasswordStore::Status::notFound);
}

TEST_F(SecretsVaultKeyringTest, primaryAndSecondaryStreamKeysAreIndependent) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString primary = account(u"primaryStreamKey"_s);
  const QString secondary = account(u"secondaryStreamKey"_s);
  ASSERT_TRUE(vault_.save(u"live_primary"_s, primary));
  ASSERT_TRUE(vault_.save(u"live_secondary"_s, secondary));
  EXPECT_EQ(vault_.read(primary).secret, u"live_primary"_s);
  EXPECT_EQ(vault_.read(secondary).secret, u"live_secondary"_s);
  vault_.deleteSecret(primary);
  EXPECT_EQ(vault_.read(primary).state, Reading::State::absent);
  EXPECT_EQ(vault_.read(secondary).secret, u"live_secondary"_s);
}

// Items are matched by service and account alone, so one written under
// another schema name (an older release, secret-tool) is still found.
TEST_F(SecretsVaultKeyringTest, findsAnItemWrittenUnderAnotherSchemaName) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"foreign"_s);
  // Stops this test when the helper's own assertion failed.
  ASSERT_NO_FATAL_FAILURE(storeUnderAnotherSchemaName(name, "live_foreign"));
  EXPECT_EQ(vault_.read(name).secret, u"live_foreign"_s);
  vault_.deleteSecret(name);
  // Deleting through the vault removed the foreign item as well.
  EXPECT_TRUE(labelsOfItems(name).isEmpty());
}

// A changed key replaces the old item in one step, also one written under
// another schema name, and no second item is left to be found instead.
TEST_F(SecretsVaultKeyringTest, aChangedKeyReplacesAnItemWrittenUnderAnotherSchemaName) {
  REQUIRE_TEST_SERVICE("keyring");
  const QString name = uniqueAccount(u"foreignReplaced"_s);
  ASSERT_NO_FATAL_FAILURE(storeUnderAnotherSchemaName(name, "live_foreign"));
  ASSERT_TRUE(vault_.save(u"live_changed"_s, name));
  // Only the vault's label remains after the save, so the foreign item is gone and cannot be read
  // instead of the new key.
  EXPECT_EQ(labelsOfItems(name), QStringList{u"Solvane — "_s + name});
  EXPECT_EQ(vault_.read(name).secret, u"live_changed"_s);
}
