/*
 * Gives the text forms of the recording, screenshot and naming choices: raw values, the extension
 * badge, the container type for the writer, and localized menu titles. Every switch has a case for
 * each enumerator, so the trailing empty return is reached only by a value outside the enum.
 * Titles are picked by tr at each call.
 */
#include "core/FileFormats.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

QString rawValue(VideoFileFormat format) {
  switch (format) {
    case VideoFileFormat::mp4: return u"mp4"_s;
    case VideoFileFormat::mov: return u"mov"_s;
    case VideoFileFormat::m4v: return u"m4v"_s;
    case VideoFileFormat::m4a: return u"m4a"_s;
  }
  return {};
}

// For example, m4a gives ".m4a". The badge builds on rawValue, so it always matches the extension.
QString shortBadge(VideoFileFormat format) { return u"."_s + rawValue(format); }

// m4v and m4a share one container type, so only the extension tells them apart; an enumerator
// without a case here falls through to empty text.
QString avFileType(VideoFileFormat format) {
  switch (format) {
    case VideoFileFormat::mp4: return u"mp4"_s;
    case VideoFileFormat::mov: return u"mov"_s;
    case VideoFileFormat::m4v:
    case VideoFileFormat::m4a: return u"ipod"_s;
  }
  return {};
}

QString displayTitle(VideoFileFormat format) {
  switch (format) {
    case VideoFileFormat::mp4:
      return tr(u".mp4 (표준 — 모든 컴퓨터·모바일 호환)"_s, u".mp4 (Standard — Universal Compatibility)"_s);
    case VideoFileFormat::mov:
      return tr(u".mov (QuickTime 형식 · 편집용 고화질 원본)"_s, u".mov (QuickTime Format · Pro Editing Master)"_s);
    case VideoFileFormat::m4v: return tr(u".m4v (비디오 전용 포맷)"_s, u".m4v (Video Format)"_s);
    case VideoFileFormat::m4a:
      return tr(u".m4a (음성 전용 고음질 — 회의·강의 녹음, 초저용량)"_s,
                u".m4a (Audio-Only HQ — Meetings & Lectures, Tiny Size)"_s);
  }
  return {};
}

// Only png is tested; every other value gives jpg, unlike the switches above.
QString rawValue(ImageFileFormat format) { return format == ImageFileFormat::png ? u"png"_s : u"jpg"_s; }

QString displayTitle(ImageFileFormat format) {
  switch (format) {
    case ImageFileFormat::png: return tr(u".png (글자가 가장 선명한 원본 화질)"_s, u".png (Lossless — Sharpest Text Quality)"_s);
    case ImageFileFormat::jpg: return tr(u".jpg (용량이 가벼운 일반 사진)"_s, u".jpg (Compact File Size)"_s);
  }
  return {};
}

QString rawValue(FileNamingPattern pattern) {
  switch (pattern) {
    case FileNamingPattern::prefixDateTime: return u"prefixDateTime"_s;
    case FileNamingPattern::prefixDateSeq: return u"prefixDateSeq"_s;
    case FileNamingPattern::dateSlotPrefix: return u"dateSlotPrefix"_s;
    case FileNamingPattern::prefixSeqOnly: return u"prefixSeqOnly"_s;
  }
  return {};
}

// The titles show the name layout of each pattern for display; they do not build any names.
QString displayTitle(FileNamingPattern pattern) {
  switch (pattern) {
    case FileNamingPattern::prefixDateTime:
      return tr(u"[기본이름]_[년-월-일]_[시-분-초].[확장자]"_s, u"[Prefix]_[YYYY-MM-DD]_[HH-mm-ss].[ext]"_s);
    case FileNamingPattern::prefixDateSeq:
      return tr(u"[기본이름]_[년-월-일]_[자동순번 01, 02…].[확장자]"_s, u"[Prefix]_[YYYY-MM-DD]_[Seq 01, 02…].[ext]"_s);
    case FileNamingPattern::dateSlotPrefix:
      return tr(u"[년-월-일]_[교시/회차]_[기본이름].[확장자]"_s, u"[YYYY-MM-DD]_[Session]_[Prefix].[ext]"_s);
    case FileNamingPattern::prefixSeqOnly:
      return tr(u"[기본이름]_[자동순번 001, 002…].[확장자]"_s, u"[Prefix]_[Seq 001, 002…].[ext]"_s);
  }
  return {};
}
