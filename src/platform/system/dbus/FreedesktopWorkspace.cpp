#include "platform/system/dbus/FreedesktopWorkspace.h"

#include "platform/system/posix/DetachedProcess.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

FreedesktopWorkspace::FreedesktopWorkspace(QDBusConnection sessionBus, QObject* parent)
    : QObject(parent), sessionBus_(std::move(sessionBus)) {}

namespace {

// Through the desktop's own opener, started by us rather than by Qt, so the
// application it opens does not inherit our blocked termination signals.
bool openWithDesktopOpener(const QString& path) {
  const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
  return !opener.isEmpty() && DetachedProcess::start(opener, {path}).has_value();
}

}  // namespace

bool FreedesktopWorkspace::openFile(const QString& path) { return openWithDesktopOpener(path); }

bool FreedesktopWorkspace::openFolder(const QString& path) { return openWithDesktopOpener(path); }

void FreedesktopWorkspace::revealFiles(const QStringList& paths, std::function<void(bool revealed)> done) {
  QStringList uris;
  for (const QString& path : paths) uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
  QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                                     u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
  // No startup notification id: the file manager raises its own window.
  call << uris << QString();
  auto* watcher = new QDBusPendingCallWatcher(sessionBus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* reply) {
    reply->deleteLater();
    if (done) done(!reply->isError());
  });
}
