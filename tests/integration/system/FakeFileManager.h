#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// A file manager on the test session bus that answers ShowItems and records
// what it was asked to show. It uses a connection of its own, so the bus
// routes the request as it would to another program.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  FakeFileManager();
  ~FakeFileManager() override;

  bool isRegistered() const { return registered_; }

  QList<QStringList> shownItems;
  QStringList startupIds;

 public slots:
  Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId);

 private:
  QDBusConnection connection_;
  bool registered_ = false;
};
