#include "core/Localization.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"
#include "platform/media/ffmpeg/MediaTexts.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

QString reasonIn(AppLanguage language, int code) {
  const AppLanguage before = L10n::current();
  L10n::setCurrent(language);
  const QString reason = MediaTexts::ffmpegReason(code);
  L10n::setCurrent(before);
  return reason;
}

}  // namespace

// The system's errors come through FFmpeg as AVERROR(errno) and read as the
// system's; FFmpeg's own codes for a bad input are told in both languages,
// and any other in FFmpeg's words.
TEST(MediaTexts, ffmpegCodesBecomeReasonsInTheInterfaceLanguage) {
  struct Row {
    int code;
    QString korean;
    QString english;
  };
  const QString bug = ffmpegErrorText(AVERROR_BUG);
  const Row rows[] = {
      {AVERROR(ENOSPC), u"디스크 공간 부족"_s, u"no space left on the disk"_s},
      {AVERROR(EACCES), u"권한 없음"_s, u"permission denied"_s},
      {AVERROR_INVALIDDATA, u"손상되었거나 읽을 수 없는 형식의 파일"_s,
       u"the file is damaged or in a format that cannot be read"_s},
      {AVERROR_DEMUXER_NOT_FOUND, u"지원하지 않는 형식의 파일"_s, u"the file is in a format this program cannot read"_s},
      {AVERROR_DECODER_NOT_FOUND, u"지원하지 않는 형식의 파일"_s, u"the file is in a format this program cannot read"_s},
      {AVERROR_EOF, u"파일이 중간에 끝남"_s, u"the file ends too early"_s},
      {AVERROR_BUG, bug, bug},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(reasonIn(AppLanguage::ko, row.code), row.korean) << row.code;
    EXPECT_EQ(reasonIn(AppLanguage::en, row.code), row.english) << row.code;
  }
}
