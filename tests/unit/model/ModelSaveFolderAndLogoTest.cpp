// Choosing the save folder, which the library then lists, and the library
// scan the model publishes.
#include "SaveFolderModelTest.h"

#include "core/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Makes every missing parent folder first, so dated and nested paths can be created in one call;
// the ASSERTs end only this helper on failure, not the calling test, and the few bytes written
// give the file a non-zero size.
void touch(const QString& path) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("media");
}

class ModelSaveFolderChoice : public SaveFolderModelTest {};

TEST_F(ModelSaveFolderChoice, aChosenFolderIsStoredMadeAndListed) {
  L10n::setCurrent(AppLanguage::en);
  auto& model = buildModel();
  const QString chosen = root() + u"/Elsewhere/Lectures"_s;
  touch(chosen + u"/2025-03-04/old.mp4"_s);
  const QString made = root() + u"/New/Deeper"_s;
  // The chooser hands back the folder with a trailing slash, while the stored path checked below
  // has none, so the choice is stored without the trailing slash.
  harness.fileChooser.folder = chosen + u"/"_s;

  model.preferences().chooseSaveFolder();

  ASSERT_EQ(harness.fileChooser.panels.size(), 1u);
  EXPECT_EQ(harness.fileChooser.panels[0].prompt, u"Save in This Folder"_s);
  EXPECT_EQ(harness.fileChooser.panels[0].message, u"Choose the folder where recordings and screenshots are saved."_s);
  // The panel opens at the folder in use before the choice, not at the folder being chosen.
  EXPECT_EQ(harness.fileChooser.panels[0].startFolder, saveFolder);
  EXPECT_EQ(model.preferences().saveDirectoryPath(), chosen);
  EXPECT_EQ(SettingsStore::shared().string(u"Brivora.saveDirPath.v1"_s), chosen);
  EXPECT_EQ(toasts(), QStringList{u"Save folder changed: Lectures"_s});
  // The library is filled asynchronously after the change, so the test spins until the old file
  // inside the chosen folder is listed.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return libraryLists(chosen + u"/2025-03-04/old.mp4"_s); }));

  // Neither New nor Deeper exists yet; choosing the path creates both levels, and the toast names
  // only the last one.
  harness.fileChooser.folder = made;
  model.preferences().chooseSaveFolder();
  EXPECT_TRUE(QFileInfo(made).isDir());
  EXPECT_EQ(toasts().last(), u"Save folder changed: Deeper"_s);
}

TEST_F(ModelSaveFolderChoice, cancellingChangesNothing) {
  auto& model = buildModel();
  const int scansBefore = libraryPublications();
  // An empty answer from the chooser stands for a cancelled panel.
  harness.fileChooser.folder.reset();

  model.preferences().chooseSaveFolder();
  // Gives any scan that a change would start time to publish, so the unchanged count below means
  // no scan ran.
  ModelHarness::spin(100);

  EXPECT_EQ(model.preferences().saveDirectoryPath(), saveFolder);
  EXPECT_EQ(SettingsStore::shared().string(u"Brivora.saveDirPath.v1"_s), saveFolder);
  EXPECT_EQ(toasts(), QStringList());
  EXPECT_EQ(libraryPublications(), scansBefore);
}

class ModelLibraryRefresh : public SaveFolderModelTest {};

TEST_F(ModelLibraryRefresh, listsNestedMediaButNothingBehindALink) {
  auto& model = buildModel();
  touch(saveFolder + u"/2025-03-04/deeper/clip.MP4"_s);
  touch(saveFolder + u"/shot.png"_s);
  touch(saveFolder + u"/notes.webm"_s);
  touch(root() + u"/Outside/foreign.mp4"_s);
  // A link inside the save folder points at a folder outside it; the foreign file reached through
  // the link must not be listed.
  ASSERT_TRUE(QFile::link(root() + u"/Outside"_s, saveFolder + u"/linked"_s));
  const int scansBefore = libraryPublications();

  model.library().refreshMediaLibrary();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return libraryPublications() > scansBefore; }));

  QStringList listed;
  // Entry ids are absolute paths; making them relative keeps the expectation free of the temporary
  // root.
  for (const auto& entry : model.library().libraryEntries()) listed << QDir(saveFolder).relativeFilePath(entry.id);
  listed.sort();
  // The upper-case .MP4 two levels down is listed, while notes.webm is not listed.
  EXPECT_EQ(listed, (QStringList{u"2025-03-04/deeper/clip.MP4"_s, u"shot.png"_s}));
}

TEST_F(ModelLibraryRefresh, theNewestRefreshWins) {
  auto& model = buildModel();
  touch(saveFolder + u"/first.mp4"_s);
  const QString second = root() + u"/Second"_s;
  touch(second + u"/second.mp4"_s);
  const int scansBefore = libraryPublications();

  // Two refreshes are asked for with a folder change between them, and neither is awaited before
  // the next.
  model.library().refreshMediaLibrary();
  model.preferences().setSaveDirectoryPath(second);
  model.library().refreshMediaLibrary();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return libraryPublications() > scansBefore; }));
  ModelHarness::spin(100);

  // Exactly one publication follows, even after the extra spin, and it holds only the second
  // folder's file, so the earlier scan's result is never published.
  EXPECT_EQ(libraryPublications(), scansBefore + 1);
  ASSERT_EQ(model.library().libraryEntries().size(), 1u);
  EXPECT_EQ(model.library().libraryEntries()[0].id, second + u"/second.mp4"_s);
}

}  // namespace
