// The library part on its own, over the preferences' save folder in a
// temporary home: a refresh lists the folder the preferences hold at that
// moment, newest first with each file's category; the free space of that
// folder is read at once, and the label and the low flag come from one
// reading.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "fakes/FakeFileChooser.h"
#include "library/LibraryTestFiles.h"

#include "core/DiskSpaceGuard.h"
#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "model/library/LibraryModel.h"
#include "model/preferences/PreferencesModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Category = LibraryMediaEntry::Category;

namespace {

// Every test gets its own temporary home through IsolatedEnvironment. The save folder key is
// stored before PreferencesModel is built, so the preferences start out holding that folder.
class Library : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    saveFolder = root() + u"/Recordings"_s;
    SettingsStore::shared().setString(u"Brivora.saveDirPath.v1"_s, saveFolder);
    preferences = std::make_unique<PreferencesModel>(fileChooser, SettingsStore::shared());
    library = std::make_unique<LibraryModel>(*preferences);
    // Counts every publication of the list. refreshAndWait compares against this count to see that
    // a refresh's result has arrived, because the refresh returns before it publishes.
    QObject::connect(library.get(), &LibraryModel::libraryEntriesChanged, [this] { ++publications; });
  }
  void TearDown() override {
    // The free-space source is static state shared by the whole process. Clearing it here keeps a
    // source installed by one test from answering in the next.
    DiskSpaceGuard::setFreeSpaceSource(nullptr);
    IsolatedEnvironment::TearDown();
  }

  // Refreshes and waits for the list the refresh publishes.
  void refreshAndWait() {
    // The count is taken before the call, so a publication left over from an earlier refresh
    // cannot end the wait. The ASSERT fails the test after 10 seconds without a new publication.
    const int before = publications;
    library->refreshMediaLibrary();
    ASSERT_TRUE(spinUntil([&] { return publications > before; }, std::chrono::seconds(10)));
  }
  QStringList listedPaths() const {
    QStringList paths;
    for (const LibraryMediaEntry& entry : library->libraryEntries()) paths << entry.id;
    return paths;
  }

  FakeFileChooser fileChooser;
  QString saveFolder;
  std::unique_ptr<PreferencesModel> preferences;
  std::unique_ptr<LibraryModel> library;
  int publications = 0;
};

TEST_F(Library, listsTheSaveFolderNewestFirstWithEachFilesCategory) {
  const QDateTime now = QDateTime::currentDateTime();
  // Modification times one hour apart give the expected order: voice (-1 h), board (-2 h), lecture
  // (-3 h), clip (-4 h).
  writeMediaFile(saveFolder + u"/lecture.mp4"_s, 10, now.addSecs(-3 * 3600));
  writeMediaFile(saveFolder + u"/voice.m4a"_s, 10, now.addSecs(-1 * 3600));
  writeMediaFile(saveFolder + u"/board.png"_s, 10, now.addSecs(-2 * 3600));
  // clip.gif sits in a dated subfolder and is still expected in the list, so the listing reaches
  // into subfolders.
  writeMediaFile(saveFolder + u"/2025-03-04/clip.gif"_s, 10, now.addSecs(-4 * 3600));
  // notes.txt is the newest file but is expected to be left out of the list.
  writeMediaFile(saveFolder + u"/notes.txt"_s, 10, now);

  refreshAndWait();

  EXPECT_EQ(listedPaths(), (QStringList{saveFolder + u"/voice.m4a"_s, saveFolder + u"/board.png"_s,
                                        saveFolder + u"/lecture.mp4"_s, saveFolder + u"/2025-03-04/clip.gif"_s}));
  std::vector<Category> categories;
  for (const LibraryMediaEntry& entry : library->libraryEntries()) categories.push_back(entry.category);
  EXPECT_EQ(categories, (std::vector<Category>{Category::audio, Category::image, Category::video, Category::gif}));
}

TEST_F(Library, aRefreshListsTheFolderChosenSinceAndNothingOfTheOldOne) {
  const QString other = root() + u"/Elsewhere"_s;
  writeMediaFile(saveFolder + u"/old.mp4"_s);
  writeMediaFile(other + u"/new.png"_s);
  refreshAndWait();
  ASSERT_EQ(listedPaths(), QStringList{saveFolder + u"/old.mp4"_s});

  // The folder changes after the first refresh. The second refresh must read the folder held at
  // that moment, not one taken when the model was built.
  preferences->setSaveDirectoryPath(other);
  refreshAndWait();
  EXPECT_EQ(listedPaths(), QStringList{other + u"/new.png"_s});
}

TEST_F(Library, theLabelAndTheLowFlagComeFromOneReadingOfTheSaveFolder) {
  // 2^30 bytes. The first two rows put the low-space line exactly at 2 GiB: one byte less is low,
  // and exactly 2 GiB is not.
  constexpr int64_t gib = 1'073'741'824;
  struct Row {
    std::optional<int64_t> free;
    QString label;
    bool low;
  };
  const Row rows[] = {
      {2 * gib - 1, u"2.0 GB"_s, true},  // below the warning by one byte
      {2 * gib, u"2.0 GB"_s, false},
      {11 * gib / 2, u"5.5 GB"_s, false},
      {600 * 1'048'576LL, u"600 MB"_s, true},
      // An unknown amount never warns.
      {std::nullopt, ::tr(u"용량 확인 중"_s, u"Checking…"_s), false},
  };
  for (const Row& row : rows) {
    QStringList asked;
    // The source records each path it is asked about. This lets the test check that one single
    // query, for the save folder, feeds both the label and the flag.
    DiskSpaceGuard::setFreeSpaceSource([&](const QString& path) {
      asked << path;
      return row.free;
    });
    library->refreshDiskSpaceStatus();
    EXPECT_EQ(asked, QStringList{saveFolder}) << row.label.toStdString();
    EXPECT_EQ(library->freeDiskSpaceLabel(), row.label);
    EXPECT_EQ(library->isDiskSpaceLow(), row.low) << row.label.toStdString();
  }
}

TEST_F(Library, aRefreshReadsTheFreeSpaceBeforeTheListArrives) {
  DiskSpaceGuard::setFreeSpaceSource([](const QString&) { return std::optional<int64_t>(600 * 1'048'576LL); });
  library->refreshMediaLibrary();
  // No list has been published yet, because the list arrives later through the event loop. The
  // free-space state has already been read during the call.
  EXPECT_EQ(publications, 0);
  EXPECT_TRUE(library->isDiskSpaceLow());
  EXPECT_EQ(library->freeDiskSpaceLabel(), u"600 MB"_s);
}

}  // namespace
