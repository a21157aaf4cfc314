/*
 * Checks the string-backed enums in the core headers. It covers each enum's raw values in allCases
 * order and the round trip of every raw value through fromRawValue back to its case. It checks
 * that only an exact match of a raw value is accepted. It also checks values derived from a case:
 * whether a recording state is busy, the badges and muxer names of the file formats, preset sizes
 * and labels, and titles that change with the current language.
 */
#include "core/CaptureTypes.h"
#include "core/FileFormats.h"
#include "core/Localization.h"
#include "core/ScheduleSlot.h"
#include "core/WatermarkConfig.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Collects the rawValue of each case in the order allCases(E{}) yields them, so the comparisons
// check the order as well as the contents.
template <typename E>
QStringList rawValues() {
  QStringList values;
  for (E e : allCases(E{})) values << rawValue(e);
  return values;
}

// Every raw value reads back as its own case, in the listed order.
template <typename E>
void expectRoundTrip() {
  // A failing case prints the raw value that did not read back.
  for (E e : allCases(E{})) EXPECT_EQ(fromRawValue<E>(rawValue(e)), e) << rawValue(e).toStdString();
}

}  // namespace

TEST(StringEnums, rawValuesInDisplayOrder) {
  EXPECT_EQ(rawValues<CaptureTargetMode>(), (QStringList{u"fullScreen"_s, u"window"_s, u"area"_s}));
  EXPECT_EQ(rawValues<VideoFileFormat>(), (QStringList{u"mp4"_s, u"mov"_s, u"m4v"_s, u"m4a"_s}));
  EXPECT_EQ(rawValues<ImageFileFormat>(), (QStringList{u"png"_s, u"jpg"_s}));
  EXPECT_EQ(rawValues<FileNamingPattern>(),
            (QStringList{u"prefixDateTime"_s, u"prefixDateSeq"_s, u"dateSlotPrefix"_s, u"prefixSeqOnly"_s}));
  EXPECT_EQ(rawValues<WatermarkCorner>(),
            (QStringList{u"bottomRight"_s, u"bottomLeft"_s, u"topRight"_s, u"topLeft"_s}));
  // ScheduleMicMode, like AreaPreset below, uses Korean display text as its raw values rather than
  // identifiers.
  EXPECT_EQ(rawValues<ScheduleMicMode>(),
            (QStringList{u"현재 설정 따름"_s, u"마이크 끔 (수업 소리만)"_s, u"마이크 켬 (내 음성 포함)"_s}));
  EXPECT_EQ(rawValues<AppLanguage>(), (QStringList{u"ko"_s, u"en"_s}));
  // AreaPreset is checked through one raw value instead of its whole list.
  EXPECT_EQ(rawValue(AreaPreset::fhd16x9), u"유튜브 / 강의 FHD (1920×1080 · 16:9)"_s);
}

TEST(StringEnums, everyRawValueReadsBack) {
  expectRoundTrip<CaptureTargetMode>();
  expectRoundTrip<AreaPreset>();
  expectRoundTrip<VideoFileFormat>();
  expectRoundTrip<ImageFileFormat>();
  expectRoundTrip<FileNamingPattern>();
  expectRoundTrip<WatermarkCorner>();
  expectRoundTrip<ScheduleMicMode>();
  expectRoundTrip<AppLanguage>();
}

TEST(StringEnums, textsThatAreNotExactlyARawValueGiveNothing) {
  // Matching is exact, so a different letter case, a leading space or an empty string all give
  // nothing.
  EXPECT_FALSE(fromRawValue<VideoFileFormat>(u"MP4"_s));
  EXPECT_FALSE(fromRawValue<VideoFileFormat>(u""_s));
  EXPECT_FALSE(fromRawValue<VideoFileFormat>(u" mp4"_s));
  EXPECT_FALSE(fromRawValue<CaptureTargetMode>(u"Window"_s));
  EXPECT_FALSE(fromRawValue<FileNamingPattern>(u""_s));
  EXPECT_FALSE(fromRawValue<ScheduleMicMode>(u"Mic Off (System Only)"_s));
  EXPECT_FALSE(fromRawValue<AppLanguage>(u"KO"_s));
  // An English title is not a raw value even when it names the same case, while the Korean raw
  // text reads back as free.
  EXPECT_FALSE(fromRawValue<AreaPreset>(u"Free Resize"_s));
  EXPECT_EQ(fromRawValue<AreaPreset>(u"자유 크기 조절"_s), AreaPreset::free);
}

TEST(StringEnums, onlyIdleIsNotBusy) {
  for (RecordingState state : allCases(RecordingState{})) {
    // isBusyOrRecording is true for every RecordingState except idle.
    EXPECT_EQ(isBusyOrRecording(state), state != RecordingState::idle);
  }
}

TEST(StringEnums, videoFormatDerivedValues) {
  struct Row {
    VideoFileFormat format;
    bool audioOnly;
    QString badge;
    QString muxer;
  };
  // m4v and m4a both map to the ipod muxer name, and only m4a is audio-only.
  const Row rows[] = {
      {VideoFileFormat::mp4, false, u".mp4"_s, u"mp4"_s},
      {VideoFileFormat::mov, false, u".mov"_s, u"mov"_s},
      {VideoFileFormat::m4v, false, u".m4v"_s, u"ipod"_s},
      {VideoFileFormat::m4a, true, u".m4a"_s, u"ipod"_s},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(isAudioOnly(row.format), row.audioOnly);
    EXPECT_EQ(shortBadge(row.format), row.badge);
    EXPECT_EQ(avFileType(row.format), row.muxer);
  }
}

TEST(StringEnums, areaPresetSizesAndLabels) {
  // free has no target size. shorts9x16 is 608×1080, not the exact 9:16 width of 1080, which would
  // be 607.5.
  EXPECT_FALSE(targetSize(AreaPreset::free));
  EXPECT_EQ(targetSize(AreaPreset::fhd16x9), QSizeF(1920, 1080));
  EXPECT_EQ(targetSize(AreaPreset::hd16x9), QSizeF(1280, 720));
  EXPECT_EQ(targetSize(AreaPreset::standard4x3), QSizeF(1440, 1080));
  EXPECT_EQ(targetSize(AreaPreset::shorts9x16), QSizeF(608, 1080));
  EXPECT_EQ(ratioLabel(AreaPreset::shorts9x16), u"9:16"_s);
}

// Titles are chosen at the moment they are read, so they follow a switch.
TEST(StringEnums, titlesFollowTheInterfaceLanguage) {
  struct Row {
    QString (*read)();
    QString ko;
    QString en;
  };
  const Row rows[] = {
      {[] { return title(CaptureTargetMode::fullScreen); }, u"전체화면"_s, u"Full Screen"_s},
      {[] { return subtitle(CaptureTargetMode::area); }, u"초록 테두리 박스로 원하는 부분만 녹화"_s,
       u"Drag green frame to record custom area"_s},
      {[] { return localizedTitle(AreaPreset::shorts9x16); }, u"세로 쇼츠 / 릴스 (608×1080 · 9:16)"_s,
       u"Vertical Shorts / Reels (608×1080 · 9:16)"_s},
      {[] { return ratioLabel(AreaPreset::free); }, u"자유 비율"_s, u"Free"_s},
      {[] { return displayTitle(VideoFileFormat::m4a); }, u".m4a (음성 전용 고음질 — 회의·강의 녹음, 초저용량)"_s,
       u".m4a (Audio-Only HQ — Meetings & Lectures, Tiny Size)"_s},
      {[] { return displayTitle(ImageFileFormat::png); }, u".png (글자가 가장 선명한 원본 화질)"_s,
       u".png (Lossless — Sharpest Text Quality)"_s},
      {[] { return displayTitle(FileNamingPattern::prefixDateSeq); },
       u"[기본이름]_[년-월-일]_[자동순번 01, 02…].[확장자]"_s, u"[Prefix]_[YYYY-MM-DD]_[Seq 01, 02…].[ext]"_s},
      {[] { return localizedTitle(ScheduleMicMode::micOn); }, u"마이크 켬 (내 음성 포함)"_s,
       u"Mic On (Include Voice)"_s},
      {[] { return localizedTitle(WatermarkCorner::topLeft); }, u"좌측 상단"_s, u"Top-Left"_s},
  };
  // Each row is read once right after each switch, so a text fixed at its first read would fail
  // the English expectation.
  for (const Row& row : rows) {
    L10n::setCurrent(AppLanguage::ko);
    EXPECT_EQ(row.read(), row.ko);
    L10n::setCurrent(AppLanguage::en);
    EXPECT_EQ(row.read(), row.en);
  }
}
