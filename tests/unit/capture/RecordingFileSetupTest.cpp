/*
 * Checks how RecordingFileSetup turns options into encoder settings and how a failed open is
 * reported. The bit-rate and video-setting tests call static functions directly. The opening test
 * drives open through a FakeWriterFactory whose refusal makes it fail, then reads the message
 * under a chosen interface language.
 */
#include "EngineFakes.h"

#include "capture/engine/RecordingFileSetup.h"
#include "core/Localization.h"


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RecordingFileSetup, bitRateGrowsWithThePictureWithinLimits) {
  struct Row {
    int w, h;
    int64_t bits;
  };
  // The expected values equal 3.8 bits per pixel, held between 3.5 and 18 million. For example,
  // 1280×720 is 921,600 pixels, and times 3.8 that gives 3,502,080; 2880×1800 would give
  // 19,699,200 and 1024×640 only 2,490,368.
  const Row rows[] = {{1280, 720, 3'502'080}, {1920, 1080, 7'879'680}, {2880, 1800, 18'000'000}, {1024, 640, 3'500'000}};
  for (const Row& row : rows) EXPECT_EQ(RecordingFileSetup::averageBitRate(row.w, row.h), row.bits);
}

TEST(RecordingFileSetup, videoTrackSettings) {
  RecordingFileSetup::Options options;
  options.fps = 60;
  auto settings = RecordingFileSetup::videoSettings(options);
  EXPECT_EQ(settings.codec, VideoTrackSettings::Codec::h264);
  EXPECT_TRUE(settings.highProfile);
  // 120 is two seconds of frames at 60 fps.
  EXPECT_EQ(settings.maxKeyFrameInterval, 120);
  EXPECT_EQ(settings.expectedFrameRate, 60);
  options.useHEVC = true;
  settings = RecordingFileSetup::videoSettings(options);
  EXPECT_EQ(settings.codec, VideoTrackSettings::Codec::hevc);
  EXPECT_FALSE(settings.highProfile);
}

namespace {

struct Opening {
  FakeWriterFactory factory;
  RecordingFileSetup::Options options;

  // The message of the error that opening gives, in `language`.
  QString error(AppLanguage language) {
    // The previous language is put back before the result is looked at, so later tests keep their
    // language; a success becomes "<opened>" so the comparison fails with readable text.
    const AppLanguage before = L10n::current();
    L10n::setCurrent(language);
    const auto result = RecordingFileSetup::open(factory, options);
    L10n::setCurrent(before);
    const auto* error = std::get_if<AppError>(&result);
    return error ? error->message : u"<opened>"_s;
  }
};

}  // namespace

// The writer's reason comes in the interface language and reaches the
// notice whole, behind a lead in the same language.
TEST(RecordingFileSetup, theWritersReasonFollowsALeadInTheInterfaceLanguage) {
  Opening opening;
  opening.options.path = u"/videos/a.mp4"_s;
  opening.factory.refusal = u"<reason>"_s;
  EXPECT_EQ(opening.error(AppLanguage::ko), u"파일 생성 시작 실패: <reason>"_s);
  EXPECT_EQ(opening.error(AppLanguage::en), u"The recording file could not be started: <reason>"_s);
}
