#pragma once

#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include <QDir>
#include <QString>
#include <QStringList>

// A model over fakes whose save folder is a real, empty temporary folder, and
// whose launch (first library scan included) is over.
class SaveFolderModelTest : public IsolatedEnvironment {
 protected:
  void SetUp() override;

  AppViewModel& buildModel();
  // Every file below the save folder, relative to it.
  QStringList savedFiles() const;
  bool libraryLists(const QString& path);
  int libraryPublications() const { return libraryPublications_; }
  // The toasts shown since the launch, in order.
  const QStringList& toasts() const { return toasts_; }

  ModelHarness harness;
  QString saveFolder;

 private:
  int libraryPublications_ = 0;
  QStringList toasts_;
};
