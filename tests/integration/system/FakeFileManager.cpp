/*
 * Registers a scriptable object and the FileManager1 name on its own session-bus connection, and
 * appends each ShowItems call to the public lists.
 */
#include "FakeFileManager.h"

using namespace Qt::StringLiterals;

namespace {
const QString connectionName = u"fake-file-manager"_s;
}

FakeFileManager::FakeFileManager()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {
  // Registration counts only if the connection, the object and the name all succeed; the first
  // failure skips the later steps.
  registered_ = connection_.isConnected() &&
                connection_.registerObject(u"/org/freedesktop/FileManager1"_s, this, QDBusConnection::ExportScriptableSlots) &&
                connection_.registerService(u"org.freedesktop.FileManager1"_s);
}

FakeFileManager::~FakeFileManager() {
  connection_.unregisterService(u"org.freedesktop.FileManager1"_s);
  connection_.unregisterObject(u"/org/freedesktop/FileManager1"_s);
  // Dropping the named connection lets a later instance connect under the same name afresh.
  QDBusConnection::disconnectFromBus(connectionName);
}

void FakeFileManager::ShowItems(const QStringList& uris, const QString& startupId) {
  shownItems.append(uris);
  startupIds.append(startupId);
}
