/*
 * Sets up a model over fakes whose save folder is a fresh Recordings folder under the isolated
 * root, stored as the save directory with the EULA already accepted. buildModel counts each
 * library publication and keeps every shown toast, so a test can compare what savedFiles finds on
 * disk with what libraryLists reports.
 */
#include "SaveFolderModelTest.h"

#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <QDirIterator>

using namespace Qt::StringLiterals;

void SaveFolderModelTest::SetUp() {
  IsolatedEnvironment::SetUp();
  saveFolder = root() + u"/Recordings"_s;
  ASSERT_TRUE(QDir().mkpath(saveFolder));
  SettingsStore::shared().setString(u"Brivora.saveDirPath.v1"_s, saveFolder);
  SettingsStore::shared().setBool(u"Brivora.eulaAccepted.v2"_s, true);
}

AppViewModel& SaveFolderModelTest::buildModel() {
  auto& model = harness.build();
  // Connected before the wait below, so the launch scan's own publication is the first one
  // counted.
  QObject::connect(&model.library(), &LibraryModel::libraryEntriesChanged, [this] { ++libraryPublications_; });
  // The launch scan: whatever a test saves afterwards is listed only by a
  // later refresh.
  EXPECT_TRUE(ModelHarness::spinUntil([this] { return libraryPublications_ >= 1; }));
  QObject::connect(&model.session(), &SessionModel::statusToastMessageChanged, [this, &model] {
    // A change that clears the toast is not recorded, so toasts_ holds only messages that were
    // shown.
    if (model.session().statusToastMessage()) toasts_ << *model.session().statusToastMessage();
  });
  return model;
}

QStringList SaveFolderModelTest::savedFiles() const {
  QStringList files;
  QDirIterator walk(saveFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (walk.hasNext()) files << QDir(saveFolder).relativeFilePath(walk.next());
  return files;
}

bool SaveFolderModelTest::libraryLists(const QString& path) {
  for (const auto& entry : harness.model().library().libraryEntries()) {
    if (entry.id == path) return true;
  }
  return false;
}
