#include "EngineFakes.h"

#include "capture/RecordingFileSetup.h"
#include "core/Localization.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RecordingFileSetup, bitRateGrowsWithThePictureWithinLimits) {
  struct Row {
    int w, h;
    int64_t bits;
  };
  const Row rows[] = {{1280, 720, 3'502'080}, {1920, 1080, 7'879'680}, {2880, 1800, 18'000'000}, {1024, 640, 3'500'000}};
  for (const Row& row : rows) EXPECT_EQ(RecordingFileSetup::averageBitRate(row.w, row.h), row.bits);
}

TEST(RecordingFileSetup, videoTrackSettings) {
  RecordingFileSetup::Options options;
  options.fps = 60;
  auto settings = RecordingFileSetup::videoSettings(options);
  EXPECT_EQ(settings.codec, VideoTrackSettings::Codec::h264);
  EXPECT_TRUE(settings.highProfile);
  EXPECT_EQ(settings.maxKeyFrameInterval, 120);
  EXPECT_EQ(settings.expectedFrameRate, 60);
  options.useHEVC = true;
  settings = RecordingFileSetup::videoSettings(options);
  EXPECT_EQ(settings.codec, VideoTrackSettings::Codec::hevc);
  EXPECT_FALSE(settings.highProfile);
}

namespace {

// The message of the error opening `path` gives, in `language`.
QString openingError(FakeWriterFactory& factory, const QString& path, AppLanguage language) {
  const AppLanguage before = L10n::current();
  L10n::setCurrent(language);
  RecordingFileSetup::Options options;
  options.path = path;
  const auto result = RecordingFileSetup::open(factory, options);
  L10n::setCurrent(before);
  const auto* error = std::get_if<AppError>(&result);
  return error ? error->message : u"<opened>"_s;
}

}  // namespace

// The writer's reasons are English; the user reads the cause in the
// interface language, with the system's reason only where nothing else is
// known.
TEST(RecordingFileSetup, aFileThatCannotBeCreatedIsExplainedInTheInterfaceLanguage) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  FakeWriterFactory factory;
  factory.refusal = u"Cannot create: reason in English"_s;

  const QString missing = folder.filePath(u"gone"_s);
  EXPECT_EQ(openingError(factory, missing + u"/a.mp4"_s, AppLanguage::ko),
            u"파일 생성 시작 실패: 저장 폴더가 없습니다 ("_s + missing + u")"_s);
  EXPECT_EQ(openingError(factory, missing + u"/a.mp4"_s, AppLanguage::en),
            u"The recording file could not be started: the save folder "_s + missing + u" does not exist"_s);

  const QString taken = folder.filePath(u"taken.mp4"_s);
  QFile file(taken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(openingError(factory, taken, AppLanguage::ko),
            u"파일 생성 시작 실패: 같은 이름의 파일이 이미 있습니다 ("_s + taken + u")"_s);

  EXPECT_EQ(openingError(factory, folder.filePath(u"free.mp4"_s), AppLanguage::en),
            u"The recording file could not be started: the file cannot be created (Cannot create: reason in English)"_s);

  factory.refusal.reset();
  factory.refuseVideo = true;
  EXPECT_EQ(openingError(factory, folder.filePath(u"free.mp4"_s), AppLanguage::en),
            u"The video encoder track could not be set up."_s);
}
