#pragma once

#include "platform/system/DesktopWorkspace.h"

#include <QDBusConnection>
#include <QObject>

// Files and folders open through the desktop's URL handling (xdg-open and
// friends); revealing asks org.freedesktop.FileManager1 over the session bus.
// The bus call is asynchronous: a file manager that is slow to start never
// stalls the main thread. Main thread only.
class FreedesktopWorkspace final : public QObject, public DesktopWorkspace {
  Q_OBJECT
 public:
  explicit FreedesktopWorkspace(QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  bool openFile(const QString& path) override;
  bool openFolder(const QString& path) override;
  // A reply still pending when the workspace goes away is dropped.
  void revealFiles(const QStringList& paths, std::function<void(bool revealed)> done) override;

 private:
  QDBusConnection sessionBus_;
};
