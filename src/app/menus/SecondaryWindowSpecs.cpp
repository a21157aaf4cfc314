/*
 * Holds one fixed table row per window kind, with its layout spec and two pairs of Korean and
 * English title suffixes, and finds a row by the enum's numeric value. Which suffix pair is used
 * depends on whether the title is set when the window is created or after a language switch.
 */
#include "app/menus/SecondaryWindowSpecs.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

namespace {

// One title suffix in each language; each carries its own leading space or dash to follow the
// program's name.
struct Suffixes {
  QString ko, en;
};

struct Entry {
  SecondaryWindowSpec spec;
  Suffixes atCreation;
  Suffixes afterLanguageChange;
};

// Rows must follow the enum's order exactly, since lookup casts the kind to an index. The library
// row's positional flags set fitsContentHeight false, miniaturizable true and resizable true. A
// zero height means the fitted height comes wholly from the view.
const std::array<Entry, 8>& entries() {
  static const std::array<Entry, 8> table = {{
      {{u"SchedulerWindowView.qml"_s, {740, 600}},
       {u" — 자동 예약 녹화 스케줄러"_s, u" — Auto-Recording Scheduler"_s},
       {u" — 자동 예약 녹화 스케줄러"_s, u" — Auto-Recording Scheduler"_s}},
      {{u"SettingsWindow.qml"_s, {740, 600}},
       {u" — 환경설정 · 워터마크 · 단축키 · 설명서"_s, u" — Settings · Watermark · Shortcuts · Guide"_s},
       {u" — 환경설정 · 워터마크 · 단축키 · 설명서"_s, u" — Settings · Watermark · Shortcuts · Guide"_s}},
      {{u"LiveSetupWindowView.qml"_s, {680, 610}},
       {u" — 원클릭 라이브 송출 설정"_s, u" — Live Broadcast Setup"_s},
       {u" — 원클릭 라이브 송출 설정"_s, u" — Live Broadcast Setup"_s}},
      {{u"LibraryAndTrimWindowView.qml"_s, {820, 610}, false, true, true},
       {u" — 내장 녹화 보관함 · 무손실 컷편집 · AI 자막"_s, u" — Media Library · Trim · AI Subtitles"_s},
       {u" — 녹화 보관함 · 무손실 컷편집 · AI 자막"_s, u" — Media Library · Trim · AI Subtitles"_s}},
      {{u"LegalTermsConsentView.qml"_s, {650, 510}, true, false},
       {u" — 이용약관 및 저작권 준수 안내"_s, u" — Terms of Use & Copyright Notice"_s},
       {u" — 이용약관 및 저작권 준수 안내"_s, u" — Terms & Copyright Notice"_s}},
      {{.rootView = u"AudioMixerWindowView.qml"_s,
        .contentSize = {580, 480},
        .fitsContentHeight = true,
        .fitsContentWidth = true},
       {u" — 사운드 볼륨 분리 믹서"_s, u" — Audio Volume Mixer"_s},
       {u" — 음량 믹서"_s, u" — Volume Mixer"_s}},
      // As tall as what it shows: its rows grow with the reasons and the
      // feedback it gives, and shrink again once everything is ready.
      {{.rootView = u"PermissionGuideView.qml"_s,
        .contentSize = {640, 0},
        .fitsContentHeight = true,
        .miniaturizable = false,
        .resizable = false,
        .dark = false},
       {u" 권한 안내"_s, u" Permissions"_s},
       {u" 권한 안내"_s, u" Permissions"_s}},
      // The program's name, version, copyright and libraries, as tall as
      // they are in the language shown.
      {{.rootView = u"AboutWindowView.qml"_s,
        .contentSize = {440, 0},
        .fitsContentHeight = true,
        .miniaturizable = false},
       {u" — 정보"_s, u" — About"_s},
       {u" — 정보"_s, u" — About"_s}},
  }};
  return table;
}

// Expects one of the eight enumerators; the cast value is used directly as the index.
const Entry& entry(SecondaryWindowKind kind) { return entries()[static_cast<size_t>(kind)]; }

}  // namespace

const SecondaryWindowSpec& secondaryWindowSpec(SecondaryWindowKind kind) { return entry(kind).spec; }

QString secondaryWindowTitle(SecondaryWindowKind kind, bool afterLanguageChange) {
  const Suffixes& suffixes = afterLanguageChange ? entry(kind).afterLanguageChange : entry(kind).atCreation;
  // Both suffixes are handed to ::tr and the result is appended to the full name; in English the
  // about window becomes AppBrand::fullName + " — About".
  return AppBrand::fullName + ::tr(suffixes.ko, suffixes.en);
}
