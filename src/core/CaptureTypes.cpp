/*
 * Maps capture target modes and area size presets to their raw text, icon names, localized titles,
 * sizes and ratio labels. Each function is a switch with a case for every enumerator, so the
 * trailing empty or none result is reached only by a value outside the enum. Titles go through tr,
 * so they follow the interface language at the moment of each call. Area presets use their Korean
 * title as the raw value, and localizedTitle reuses that text as the Korean half of its pair, so
 * editing a Korean preset title also changes that preset's raw value.
 */
#include "core/CaptureTypes.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

QString rawValue(CaptureTargetMode mode) {
  switch (mode) {
    case CaptureTargetMode::fullScreen: return u"fullScreen"_s;
    case CaptureTargetMode::window: return u"window"_s;
    case CaptureTargetMode::area: return u"area"_s;
  }
  return {};
}

// Icon names are passed on as plain text; nothing here checks that an icon of that name exists.
QString iconName(CaptureTargetMode mode) {
  switch (mode) {
    case CaptureTargetMode::fullScreen: return u"display"_s;
    case CaptureTargetMode::window: return u"macwindow.on.rectangle"_s;
    case CaptureTargetMode::area: return u"viewfinder"_s;
  }
  return {};
}

QString title(CaptureTargetMode mode) {
  switch (mode) {
    case CaptureTargetMode::fullScreen: return tr(u"전체화면"_s, u"Full Screen"_s);
    case CaptureTargetMode::window: return tr(u"창 선택"_s, u"Window"_s);
    case CaptureTargetMode::area: return tr(u"영역 지정"_s, u"Area"_s);
  }
  return {};
}

QString subtitle(CaptureTargetMode mode) {
  switch (mode) {
    case CaptureTargetMode::fullScreen: return tr(u"현재 모니터 전체 녹화"_s, u"Record entire display"_s);
    case CaptureTargetMode::window: return tr(u"원하는 창을 클릭해 딱 맞춰 녹화"_s, u"Click any app window to record"_s);
    case CaptureTargetMode::area:
      return tr(u"초록 테두리 박스로 원하는 부분만 녹화"_s, u"Drag green frame to record custom area"_s);
  }
  return {};
}

QString rawValue(AreaPreset preset) {
  switch (preset) {
    case AreaPreset::free: return u"자유 크기 조절"_s;
    case AreaPreset::fhd16x9: return u"유튜브 / 강의 FHD (1920×1080 · 16:9)"_s;
    case AreaPreset::hd16x9: return u"일반 HD (1280×720 · 16:9)"_s;
    case AreaPreset::standard4x3: return u"문서 / 슬라이드 (1440×1080 · 4:3)"_s;
    case AreaPreset::shorts9x16: return u"세로 쇼츠 / 릴스 (608×1080 · 9:16)"_s;
  }
  return {};
}

QString localizedTitle(AreaPreset preset) {
  switch (preset) {
    case AreaPreset::free: return tr(rawValue(preset), u"Free Resize"_s);
    case AreaPreset::fhd16x9: return tr(rawValue(preset), u"YouTube / FHD (1920×1080 · 16:9)"_s);
    case AreaPreset::hd16x9: return tr(rawValue(preset), u"Standard HD (1280×720 · 16:9)"_s);
    case AreaPreset::standard4x3: return tr(rawValue(preset), u"Slides / Docs (1440×1080 · 4:3)"_s);
    case AreaPreset::shorts9x16: return tr(rawValue(preset), u"Vertical Shorts / Reels (608×1080 · 9:16)"_s);
  }
  return {};
}

// Width by height in points. For shorts9x16, 1080 × 9 / 16 is 607.5, so the width is 608 and the
// ratio is only close to 9:16. free gives none, meaning no fixed size.
std::optional<QSizeF> targetSize(AreaPreset preset) {
  switch (preset) {
    case AreaPreset::free: return std::nullopt;
    case AreaPreset::fhd16x9: return QSizeF(1920, 1080);
    case AreaPreset::hd16x9: return QSizeF(1280, 720);
    case AreaPreset::standard4x3: return QSizeF(1440, 1080);
    case AreaPreset::shorts9x16: return QSizeF(608, 1080);
  }
  return std::nullopt;
}

// Both 16:9 presets share one label. Only the free label goes through tr; the numeric ratios read
// the same in both languages.
QString ratioLabel(AreaPreset preset) {
  switch (preset) {
    case AreaPreset::free: return tr(u"자유 비율"_s, u"Free"_s);
    case AreaPreset::fhd16x9:
    case AreaPreset::hd16x9: return u"16:9"_s;
    case AreaPreset::standard4x3: return u"4:3"_s;
    case AreaPreset::shorts9x16: return u"9:16"_s;
  }
  return {};
}
