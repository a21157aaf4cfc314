/*
 * Opens files and folders with their default applications through Qt's desktop services, and asks
 * the file manager to show files selected with the freedesktop FileManager1 ShowItems call on the
 * session bus. The reply arrives asynchronously and becomes the true or false passed to `done`.
 */
#include "platform/system/FreedesktopWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

using namespace Qt::StringLiterals;

FreedesktopWorkspace::FreedesktopWorkspace(QDBusConnection sessionBus, QObject* parent)
    : QObject(parent), sessionBus_(std::move(sessionBus)) {}

bool FreedesktopWorkspace::openFile(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool FreedesktopWorkspace::openFolder(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FreedesktopWorkspace::revealFiles(const QStringList& paths, std::function<void(bool revealed)> done) {
  QStringList uris;
  for (const QString& path : paths) uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
  QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                                     u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
  // No startup notification id: the file manager raises its own window.
  call << uris << QString();
  // Parented to this object, so the watcher is freed with it; the lambda also frees it once the
  // reply arrives.
  auto* watcher = new QDBusPendingCallWatcher(sessionBus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* reply) {
    reply->deleteLater();
    // An error reply, including no file manager on the bus, reports false.
    if (done) done(!reply->isError());
  });
}
