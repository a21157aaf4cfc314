// Screenshots, GIF export, the quick preview's buttons and opening the save
// folder, over a real temporary save folder.
#include "SaveFolderModelTest.h"

#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ModelScreenshot : public SaveFolderModelTest {};

// The jpg screenshot is published asynchronously; the item must lie directly in the save folder
// with the capture prefix and .jpg, no duration, a thumbnail of the written picture's size, and
// one toast naming it.
TEST_F(ModelScreenshot, successPublishesThePictureAndListsItInTheLibrary) {
  L10n::setCurrent(AppLanguage::en);
  auto& model = buildModel();
  model.preferences().setImageFileFormat(ImageFileFormat::jpg);
  // Counted before the capture so the final comparison only counts library publications this
  // screenshot caused.
  const int scansBefore = libraryPublications();

  model.takeScreenshot();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));

  const SavedMediaItem item = *model.session().latestSavedItem();
  EXPECT_EQ(item.kind, SavedMediaItem::Kind::screenshot);
  EXPECT_EQ(QFileInfo(item.url).absolutePath(), saveFolder);
  EXPECT_TRUE(item.filename().startsWith(u"수업녹화_캡처_"_s)) << item.filename().toStdString();
  EXPECT_TRUE(item.filename().endsWith(u".jpg"_s));
  EXPECT_FALSE(item.durationText.has_value());
  ASSERT_TRUE(item.thumbnail.has_value());
  const QImage written(item.url);
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), item.thumbnail->size());
  EXPECT_EQ(toasts(), QStringList{u"Screenshot saved: "_s + item.filename()});

  // The library hears of the file after the item is published, so its listing is awaited
  // separately.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return libraryLists(item.url); }));
  EXPECT_GT(libraryPublications(), scansBefore);
}

TEST_F(ModelScreenshot, failureIsToldAndWritesNothing) {
  auto& model = buildModel();
  // The fake capture yields no image, so the request must end in a failure toast and write no
  // file.
  harness.screenCapture.imageAvailable = false;
  model.preferences().setLanguage(AppLanguage::en);
  // Waiting for growth over this count, not for an empty list, ignores any toast raised while the
  // model was built.
  const qsizetype toastsBefore = toasts().size();

  model.takeScreenshot();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return toasts().size() > toastsBefore; }));

  ASSERT_EQ(toasts().size(), toastsBefore + 1);
  EXPECT_TRUE(toasts().last().startsWith(u"Screenshot failed: "_s)) << toasts().last().toStdString();
  EXPECT_FALSE(model.session().latestSavedItem().has_value());
  EXPECT_EQ(savedFiles(), QStringList());
}

TEST_F(ModelScreenshot, withoutScreenAccessTheGuideIsAskedForAndNothingIsCaptured) {
  auto& model = buildModel();
  harness.permissions.display->access.state = DisplayServerAccess::State::unreachable;
  // The guide flag is cleared first, so its turning true can only come from this screenshot
  // request.
  model.startupGate().setShowPermissionGuide(false);

  model.takeScreenshot();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.startupGate().showPermissionGuide(); }));
  // One more spin lets any late capture work run before the empty imageFilters list shows no
  // capture was asked of the fake.
  ModelHarness::spin();

  EXPECT_TRUE(harness.screenCapture.imageFilters.empty());
  EXPECT_EQ(toasts(), QStringList());
  EXPECT_EQ(savedFiles(), QStringList());
}

// A one-second test video made by the ffmpeg tool.
QString makeVideo(const QString& path) {
  // A lavfi test pattern, 160x120 at 10 pictures a second for one second; -y overwrites an
  // existing file, and the GIF tests expect this size back.
  QProcess ffmpeg;
  ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                             u"testsrc=size=160x120:rate=10:duration=1"_s, u"-pix_fmt"_s, u"yuv420p"_s, path});
  // EXPECT, not ASSERT, because gtest's ASSERT needs a void function; the path is returned even
  // when ffmpeg fails, so the caller fails later.
  const bool made = ffmpeg.waitForFinished(60'000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
                    ffmpeg.exitCode() == 0;
  EXPECT_TRUE(made) << ffmpeg.readAllStandardError().toStdString();
  return path;
}

class ModelGif : public SaveFolderModelTest {
 protected:
  // Records every value isConvertingGIFChanged announces, so one conversion leaves {true, false}
  // and a request that starts nothing leaves the list empty.
  AppViewModel& buildWatchedModel() {
    auto& model = buildModel();
    QObject::connect(&model.session(), &SessionModel::isConvertingGIFChanged,
                     [this, &model] { convertingStates.push_back(model.session().isConvertingGIF()); });
    return model;
  }
  std::vector<bool> convertingStates;
};

TEST_F(ModelGif, theQuickPreviewVideoBecomesAGifBesideIt) {
  L10n::setCurrent(AppLanguage::en);
  auto& model = buildWatchedModel();
  const QString video = makeVideo(saveFolder + u"/lecture.final.mp4"_s);
  model.session().setLatestSavedItem(SavedMediaItem(video, SavedMediaItem::Kind::video, std::nullopt, u"00:01"_s));

  model.convertLatestVideoToGIF();
  EXPECT_TRUE(model.session().isConvertingGIF());
  // Only one conversion at a time, and the second request is dropped quietly.
  const QString other = makeVideo(saveFolder + u"/other.mp4"_s);
  // Sent while the first conversion runs; the {true, false} record and the missing other.gif show
  // it started nothing.
  model.convertArbitraryVideoToGIF(other);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !model.session().isConvertingGIF(); }));

  // Only the last suffix is replaced: lecture.final.mp4 becomes lecture.final.gif beside it.
  const QString gif = saveFolder + u"/lecture.final.gif"_s;
  EXPECT_EQ(convertingStates, (std::vector<bool>{true, false}));
  ASSERT_TRUE(model.session().latestSavedItem().has_value());
  EXPECT_EQ(model.session().latestSavedItem()->kind, SavedMediaItem::Kind::gif);
  EXPECT_EQ(model.session().latestSavedItem()->url, gif);
  ASSERT_TRUE(model.session().latestSavedItem()->thumbnail.has_value());
  EXPECT_EQ(model.session().latestSavedItem()->thumbnail->size(), QSize(160, 120));
  EXPECT_EQ(toasts(), QStringList{u"Saved HQ GIF: lecture.final.gif"_s});
  EXPECT_FALSE(QFile::exists(saveFolder + u"/other.gif"_s));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return libraryLists(gif); }));
}

// The toast and the preview name the file really written, not the one that
// was already there.
TEST_F(ModelGif, besideAnExistingGifTheNewOneIsNamedWhereItWasWritten) {
  L10n::setCurrent(AppLanguage::en);
  auto& model = buildWatchedModel();
  const QString video = makeVideo(saveFolder + u"/lecture.mp4"_s);
  // Arbitrary bytes under lecture.gif take the plain name, so the new GIF needs the next free one,
  // lecture_(2).gif.
  QFile older(saveFolder + u"/lecture.gif"_s);
  ASSERT_TRUE(older.open(QIODevice::WriteOnly));
  older.write("made earlier");
  older.close();

  model.convertArbitraryVideoToGIF(video);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !model.session().isConvertingGIF(); }));

  const QString gif = saveFolder + u"/lecture_(2).gif"_s;
  ASSERT_TRUE(model.session().latestSavedItem().has_value());
  EXPECT_EQ(model.session().latestSavedItem()->url, gif);
  EXPECT_EQ(toasts(), QStringList{u"Saved HQ GIF: lecture_(2).gif"_s});
  // Reading the picture back proves a real GIF was written under the new name.
  EXPECT_EQ(QImage(gif).size(), QSize(160, 120));
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  EXPECT_EQ(older.readAll(), "made earlier");
}

TEST_F(ModelGif, aFailedConversionIsToldAndKeepsThePreview) {
  L10n::setCurrent(AppLanguage::ko);
  auto& model = buildWatchedModel();
  QFile broken(saveFolder + u"/broken.mp4"_s);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("this is no video at all\n");
  broken.close();
  // A failed conversion of an unrelated file must leave this shown screenshot item in place.
  const SavedMediaItem shown(saveFolder + u"/shot.png"_s, SavedMediaItem::Kind::screenshot, std::nullopt, std::nullopt);
  model.session().setLatestSavedItem(shown);

  model.convertArbitraryVideoToGIF(broken.fileName());
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !model.session().isConvertingGIF(); }));

  EXPECT_EQ(convertingStates, (std::vector<bool>{true, false}));
  ASSERT_EQ(toasts().size(), 1);
  EXPECT_TRUE(toasts()[0].startsWith(u"GIF 변환 실패: "_s)) << toasts()[0].toStdString();
  // Longer than the bare prefix, so a reason follows it.
  EXPECT_GT(toasts()[0].size(), u"GIF 변환 실패: "_s.size());
  EXPECT_EQ(model.session().latestSavedItem(), shown);
}

// Only a latest item of kind video converts: the same real video labelled audio, screenshot or
// gif, and then no item, start nothing.
TEST_F(ModelGif, onlyAVideoInTheQuickPreviewIsConverted) {
  auto& model = buildWatchedModel();
  const QString video = makeVideo(saveFolder + u"/clip.mp4"_s);
  for (const auto kind : {SavedMediaItem::Kind::audio, SavedMediaItem::Kind::screenshot, SavedMediaItem::Kind::gif}) {
    model.session().setLatestSavedItem(SavedMediaItem(video, kind, std::nullopt, std::nullopt));
    model.convertLatestVideoToGIF();
  }
  model.dismissQuickPreview();
  model.convertLatestVideoToGIF();
  ModelHarness::spin(100);

  EXPECT_TRUE(convertingStates.empty());
  EXPECT_FALSE(QFile::exists(saveFolder + u"/clip.gif"_s));
}

class ModelQuickPreview : public SaveFolderModelTest {
 protected:
  SavedMediaItem savedVideo() const {
    // A video in a day subfolder with duration text; each call builds an equal new value, which
    // the comparisons below rely on.
    return SavedMediaItem(saveFolder + u"/2025-03-04/수업녹화_001.mp4"_s, SavedMediaItem::Kind::video, std::nullopt,
                          u"00:10"_s);
  }
};

TEST_F(ModelQuickPreview, openAndCloseActOnTheItem) {
  auto& model = buildModel();
  model.session().setLatestSavedItem(savedVideo());

  model.openSavedMedia(savedVideo());
  EXPECT_EQ(harness.workspace.openedFiles, std::vector<QString>{savedVideo().url});

  model.dismissQuickPreview();
  EXPECT_FALSE(model.session().latestSavedItem().has_value());
}

// Whether the fake file manager answers, and the folders the model must open as fallback.
struct RevealRow {
  bool fileManagerAnswers;
  std::vector<QString> expectedFolders;
};

TEST_F(ModelQuickPreview, revealSelectsTheFileElseOpensItsFolder) {
  auto& model = buildModel();
  const RevealRow rows[] = {
      {true, {}},
      {false, {saveFolder + u"/2025-03-04"_s}},
  };
  // Records are cleared per row; each row expects one reveal of the file, and only an unanswered
  // one opens its day folder.
  for (const auto& row : rows) {
    harness.workspace.fileManagerAnswers = row.fileManagerAnswers;
    harness.workspace.revealed.clear();
    harness.workspace.openedFolders.clear();

    model.revealInFileManager(savedVideo());

    EXPECT_EQ(harness.workspace.revealed, std::vector<QStringList>{{savedVideo().url}});
    EXPECT_EQ(harness.workspace.openedFolders, row.expectedFolders);
  }
}

TEST_F(ModelQuickPreview, openingTheSaveFolderMakesAndOpensTodaysFolder) {
  auto& model = buildModel();
  const QString today = QDir(saveFolder).filePath(QDate::currentDate().toString(u"yyyy-MM-dd"_s));

  // The first call runs with the day subfolder off and opens the save folder itself; after
  // switching it on, today's yyyy-MM-dd folder is created and opened.
  model.openSaveFolder();
  model.preferences().setUseDateSubfolder(true);
  model.openSaveFolder();

  EXPECT_EQ(harness.workspace.openedFolders, (std::vector<QString>{saveFolder, today}));
  EXPECT_TRUE(QFileInfo(today).isDir());
}

}  // namespace
