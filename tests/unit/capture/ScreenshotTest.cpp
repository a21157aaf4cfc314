/*
 * Drives RecordingEngine's screenshot path against fake screens, audio and writers, and checks
 * FileWriteFailure's choice of cause for a failed write. The fixture's shoot helper sends one
 * request, waits on the event loop for the asynchronous answer, and returns either the image or
 * the error. Each test then inspects both that answer and whatever file is left at the
 * destination.
 */
#include "EngineFakes.h"
#include "EventLoopWait.h"

#include "capture/engine/FileWriteFailure.h"
#include "capture/engine/RecordingEngine.h"
#include "core/Localization.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  // areaRect matters only in area mode, where it gives the expected 640×360 image.
  std::variant<QImage, AppError> shoot(ImageFileFormat format, const QString& destination,
                                       CaptureTargetMode mode = CaptureTargetMode::fullScreen) {
    RecordingEngine::ScreenshotRequest request;
    request.mode = mode;
    request.areaRect = QRectF(100, 100, 640, 360);
    request.imageFormat = format;
    request.destinationPath = destination;
    std::optional<std::variant<QImage, AppError>> result;
    engine.captureScreenshot(request, [&](std::variant<QImage, AppError> answer) { result = std::move(answer); });
    // The answer arrives through the callback, so the event loop is spun until it is stored; if it
    // never comes, a default AppError is returned so the caller's checks fail instead of reading
    // an empty optional.
    EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
    return result ? *result : std::variant<QImage, AppError>(AppError{});
  }

  FakeScreenCapture screens;
  FakeSystemAudio sound;
  FakeWriterFactory writers;
  // Members are built in declaration order, so the fakes above must come before the engine that is
  // made from them.
  RecordingEngine engine{fakePlatform(screens, sound, writers), RecordingEngine::Components{}};
  QTemporaryDir folder;
};

}  // namespace

TEST_F(ScreenshotTest, writesPngOrJpegAtTheRecordingsPixelSize) {
  struct Row {
    ImageFileFormat format;
    QByteArray readerFormat;
  };
  // Qt's image reader names the JPEG format "jpeg", not the "jpg" used in the file name.
  for (const Row& row : {Row{ImageFileFormat::png, "png"}, Row{ImageFileFormat::jpg, "jpeg"}}) {
    const QString path = folder.filePath(u"shot."_s + rawValue(row.format));
    const auto result = shoot(row.format, path);
    ASSERT_TRUE(std::holds_alternative<QImage>(result));
    EXPECT_EQ(std::get<QImage>(result).size(), QSize(1920, 1080));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), row.readerFormat);
    EXPECT_EQ(reader.size(), QSize(1920, 1080));
    // Looks at the configuration of the most recent image capture.
    EXPECT_TRUE(screens.imageConfigurations.back().showsCursor);
  }
  // An area screenshot has the area's size.
  const auto area = shoot(ImageFileFormat::png, folder.filePath(u"area.png"_s), CaptureTargetMode::area);
  EXPECT_EQ(std::get<QImage>(area).size(), QSize(640, 360));
}

TEST_F(ScreenshotTest, anExistingFileIsReplacedWhole) {
  const QString path = folder.filePath(u"shot.png"_s);
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The old file is far larger than the PNG, so leftover bytes would remain if the write did not
  // replace it whole.
  old.write(QByteArray(10'000'000, 'x'));
  old.close();
  ASSERT_TRUE(std::holds_alternative<QImage>(shoot(ImageFileFormat::png, path)));
  EXPECT_EQ(QImageReader(path).size(), QSize(1920, 1080));
}

TEST_F(ScreenshotTest, failuresWriteNothing) {
  const QString path = folder.filePath(u"shot.png"_s);
  screens.imageAvailable = false;
  auto result = shoot(ImageFileFormat::png, path);
  ASSERT_TRUE(std::holds_alternative<AppError>(result));
  EXPECT_EQ(std::get<AppError>(result).message, u"screenshot refused"_s);
  EXPECT_FALSE(QFile::exists(path));

  screens.imageAvailable = true;
  // With no displays the capture cannot go ahead; only the error code and the absence of a file
  // are checked.
  screens.content.displays.clear();
  result = shoot(ImageFileFormat::png, path);
  EXPECT_EQ(std::get<AppError>(result).code, -30);
  EXPECT_FALSE(QFile::exists(path));

  // A display is restored so the missing folder is the only failure left.
  screens.content.displays = {{1, QRectF(0, 0, 800, 600), 1.0}};
  const AppLanguage before = L10n::current();
  L10n::setCurrent(AppLanguage::ko);
  const QString nowhere = folder.filePath(u"missing-folder/shot.png"_s);
  result = shoot(ImageFileFormat::png, nowhere);
  // The language is put back before the assertions, so a failing ASSERT cannot leave Korean set
  // for later tests.
  L10n::setCurrent(before);
  ASSERT_TRUE(std::holds_alternative<AppError>(result));
  EXPECT_EQ(std::get<AppError>(result).message, u"이미지 파일을 저장할 수 없습니다 (%1: 저장 폴더가 없음)."_s.arg(nowhere));
}

// The writer's reason names no remedy: what the folder shows says why, in
// the interface language, in the order the user has to act on it.
TEST(FileWriteFailure, theFolderTellsWhyAFileCouldNotBeWritten) {
  using Facts = FileWriteFailure::Facts;
  struct Row {
    Facts facts;
    QString korean;
    QString english;
  };
  // With 1000 bytes available for 10 needed, nothing in the folder explains the failure, so the
  // writer's own reason is passed through; a negative available count is handled the same way.
  const Facts writable{.bytesAvailable = 1000, .bytesNeeded = 10};
  // Several rows set more than one fact, so their order shows precedence: a missing folder
  // outranks a read-only disk, which outranks an unwritable folder, which outranks too little
  // space (0 of 10 bytes).
  const Row rows[] = {
      {{.folderExists = false, .readOnlyDisk = true}, u"저장 폴더가 없음"_s, u"the save folder does not exist"_s},
      {{.readOnlyDisk = true, .folderWritable = false}, u"읽기 전용 디스크"_s, u"read-only disk"_s},
      {{.folderWritable = false, .bytesAvailable = 0, .bytesNeeded = 10}, u"권한 없음"_s, u"permission denied"_s},
      {{.existingFileWritable = false}, u"권한 없음"_s, u"permission denied"_s},
      {{.bytesAvailable = 9, .bytesNeeded = 10}, u"디스크 공간 부족"_s, u"no space left on the disk"_s},
      {writable, u"<own reason>"_s, u"<own reason>"_s},
      {{.bytesAvailable = -1, .bytesNeeded = 10}, u"<own reason>"_s, u"<own reason>"_s},
  };
  const AppLanguage before = L10n::current();
  for (const Row& row : rows) {
    L10n::setCurrent(AppLanguage::ko);
    EXPECT_EQ(FileWriteFailure::cause(row.facts, u"<own reason>"_s), row.korean);
    L10n::setCurrent(AppLanguage::en);
    EXPECT_EQ(FileWriteFailure::cause(row.facts, u"<own reason>"_s), row.english);
  }
  L10n::setCurrent(before);
}
