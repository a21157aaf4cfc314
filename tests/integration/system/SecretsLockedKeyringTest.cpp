#include "model/services/SecureSecretsVault.h"
#include "platform/system/libsecret/LibsecretPasswordStore.h"

#include "IsolatedEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Qt's `signals` keyword would rename a field in GLib's D-Bus headers.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString vaultService = QString::fromUtf16(SecureSecretsVault::service);
const QByteArray keyringPassword = "brivora-locked-test";

const SecretSchema schema = {"com.brivora.secrets",
                             SECRET_SCHEMA_DONT_MATCH_NAME,
                             {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                             0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

bool storeDirectly(const QString& account, const char* secret) {
  GError* error = nullptr;
  secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "locked test", secret, nullptr, &error, "service",
                             vaultService.toUtf8().constData(), "account", account.toUtf8().constData(), nullptr);
  if (!error) return true;
  g_error_free(error);
  return false;
}

bool lockEveryCollection() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
  if (error) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return false;
  }
  GList* collections = secret_service_get_collections(service);
  const int locked = secret_service_lock_sync(service, collections, nullptr, nullptr, &error);
  g_list_free_full(collections, g_object_unref);
  g_object_unref(service);
  if (error) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return false;
  }
  return locked > 0;
}

// The keyring's own count of the account's items, locked ones included.
int itemsOf(const QString& account) {
  const QByteArray service = vaultService.toUtf8();
  const QByteArray name = account.toUtf8();
  GHashTable* attributes = secret_attributes_build(&schema, "service", service.constData(), "account",
                                                   name.constData(), nullptr);
  GError* error = nullptr;
  GList* items = secret_service_search_sync(nullptr, &schema, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error) {
    ADD_FAILURE() << "keyring search failed: " << error->message;
    g_error_free(error);
    return -1;
  }
  const int count = static_cast<int>(g_list_length(items));
  g_list_free_full(items, g_object_unref);
  return count;
}

// A session bus and a gnome-keyring of the suite's own, so that locking the
// keyring touches no other test. The bus has no service folders: no unlock
// prompt can be shown, and the keyring stays locked as when the user
// dismisses the prompt. GIO keeps the first bus it connects to, so this runs
// in a process of its own.
class LockedKeyring : public IsolatedEnvironment {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const QString path = folder_->path();
    for (const char* sub : {"home", "data", "runtime"}) QDir(path).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(path + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
      environment.remove(QString::fromLatin1(name));
    }
    environment.insert(u"HOME"_s, path + u"/home"_s);
    environment.insert(u"XDG_DATA_HOME"_s, path + u"/data"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, path + u"/runtime"_s);

    QFile config(path + u"/bus.conf"_s);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path=" +
        QFile::encodeName(path) +
        "/bus</listen>"
        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    bus_ = new QProcess;
    bus_->setProcessEnvironment(environment);
    bus_->start(u"dbus-daemon"_s,
                {u"--config-file="_s + config.fileName(), u"--nofork"_s, u"--nopidfile"_s, u"--print-address"_s});
    ASSERT_TRUE(bus_->waitForStarted(5000)) << "dbus-daemon: " << bus_->errorString().toStdString();
    QElapsedTimer waited;
    waited.start();
    while (!bus_->canReadLine() && waited.elapsed() < 10'000) bus_->waitForReadyRead(100);
    const QByteArray address = bus_->readLine().trimmed();
    ASSERT_FALSE(address.isEmpty()) << "dbus-daemon printed no address";

    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, QString::fromLatin1(address));
    keyring_ = new QProcess;
    keyring_->setProcessEnvironment(environment);
    keyring_->start(u"gnome-keyring-daemon"_s, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
    ASSERT_TRUE(keyring_->waitForStarted(5000)) << "gnome-keyring-daemon: " << keyring_->errorString().toStdString();
    // Without an event loop here the password leaves QProcess's buffer only
    // when waited for; the daemon waits for it before it joins the bus.
    keyring_->write(keyringPassword);
    ASSERT_TRUE(keyring_->waitForBytesWritten(5000));
    keyring_->closeWriteChannel();

    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // It takes a moment to claim its name on the bus; until then a store fails.
    waited.restart();
    bool stored = false;
    while (!(stored = storeDirectly(u"primaryStreamKey"_s, "live-kept")) && waited.elapsed() < 10'000) {
      QThread::msleep(100);
    }
    ASSERT_TRUE(stored) << "the keyring stored nothing within 10 s";
    ASSERT_TRUE(lockEveryCollection());
  }

  static void TearDownTestSuite() {
    for (QProcess* process : {keyring_, bus_}) {
      if (!process) continue;
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
      process->waitForFinished(5000);
      delete process;
    }
    keyring_ = bus_ = nullptr;
    delete folder_;
    folder_ = nullptr;
  }

  static QTemporaryDir* folder_;
  static QProcess* bus_;
  static QProcess* keyring_;
};

QTemporaryDir* LockedKeyring::folder_ = nullptr;
QProcess* LockedKeyring::bus_ = nullptr;
QProcess* LockedKeyring::keyring_ = nullptr;

}  // namespace

// libsecret's own lookup answers a locked item with nothing, as if there were
// none: a launch that took that for "no key" went on to erase the key.
TEST_F(LockedKeyring, aLockedItemIsUnavailableNeverMissing) {
  LibsecretPasswordStore store;
  QString secret = u"untouched"_s;
  EXPECT_EQ(store.lookup(vaultService, u"primaryStreamKey"_s, secret), PasswordStore::Status::unavailable);
  EXPECT_EQ(secret, u"untouched"_s);
  EXPECT_EQ(store.clear(vaultService, u"primaryStreamKey"_s), PasswordStore::Status::unavailable);
  EXPECT_EQ(SecureSecretsVault(store).read(u"primaryStreamKey"_s).state,
            SecureSecretsVault::Reading::State::unknown);
  EXPECT_EQ(itemsOf(u"primaryStreamKey"_s), 1);
}

// Attributes can be searched while the keyring is locked.
TEST_F(LockedKeyring, anAccountWithoutAnItemIsMissingAlsoWhileLocked) {
  LibsecretPasswordStore store;
  QString secret;
  EXPECT_EQ(store.lookup(vaultService, u"secondaryStreamKey"_s, secret), PasswordStore::Status::notFound);
  EXPECT_EQ(store.clear(vaultService, u"secondaryStreamKey"_s), PasswordStore::Status::notFound);
}
