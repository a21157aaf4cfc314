/*
 * Gives each shortcut action its stored id, its title and a one-line description. The three
 * functions are parallel switches over the six actions, and an action missing from a switch falls
 * through to an empty string. rawValue supplies the member names of the stored bindings. title and
 * descriptionText hand tr a Korean and an English text.
 */
#include "model/shortcuts/ShortcutAction.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

QString rawValue(ShortcutAction action) {
  switch (action) {
    // These ids are the member names in the stored JSON, so changing one would stop it matching
    // bindings already saved under the old id.
    case ShortcutAction::toggleRecord: return u"toggleRecord"_s;
    case ShortcutAction::togglePause: return u"togglePause"_s;
    case ShortcutAction::takeScreenshot: return u"takeScreenshot"_s;
    case ShortcutAction::toggleAISoundAuto: return u"toggleAISoundAuto"_s;
    case ShortcutAction::togglePrivacyShield: return u"togglePrivacyShield"_s;
    case ShortcutAction::toggleDrawingPalette: return u"toggleDrawingPalette"_s;
  }
  // Reached only for a value outside the six enumerators; the result is then empty.
  return {};
}

QString title(ShortcutAction action) {
  switch (action) {
    // Titles also appear inside ShortcutManager's notices, such as the one naming which action
    // already holds a combination.
    case ShortcutAction::toggleRecord: return tr(u"녹화 시작 / 완료"_s, u"Start / Stop Recording"_s);
    case ShortcutAction::togglePause: return tr(u"일시정지 / 이어찍기"_s, u"Pause / Resume"_s);
    case ShortcutAction::takeScreenshot: return tr(u"화면 사진 캡처"_s, u"Take Screenshot"_s);
    case ShortcutAction::toggleAISoundAuto:
      return tr(u"AI 소리 감지 자동녹화 켜기/끄기"_s, u"Toggle AI Sound Auto-Record"_s);
    case ShortcutAction::togglePrivacyShield:
      return tr(u"🙈 방송 화면 가림(보호막) 켜기/끄기"_s, u"🙈 Toggle Live Privacy Shield"_s);
    case ShortcutAction::toggleDrawingPalette:
      return tr(u"\u270F\uFE0F 형광펜·레이저 화면 판서 바 열기/닫기"_s, u"\u270F\uFE0F Toggle Screen Drawing Palette"_s);
  }
  return {};
}

QString descriptionText(ShortcutAction action) {
  // Descriptions follow the same case order as the titles; each is a single sentence per language.
  switch (action) {
    case ShortcutAction::toggleRecord:
      return tr(u"현재 선택된 화면·창 녹화를 바로 시작하거나 저장 후 종료합니다."_s,
                u"Immediately start or save & finish recording."_s);
    case ShortcutAction::togglePause:
      return tr(u"녹화 도중 잠시 멈췄다가 한 파일로 이어 찍습니다."_s,
                u"Pause recording and resume into a single file."_s);
    case ShortcutAction::takeScreenshot:
      return tr(u"선택된 영역이나 창을 선명한 이미지로 저장합니다."_s,
                u"Capture selected area or window as a crisp image."_s);
    case ShortcutAction::toggleAISoundAuto:
      return tr(u"소리가 나면 자동 녹화하고, 무음이 지속되면 자동 저장합니다."_s,
                u"Auto-record when sound starts and auto-save on silence."_s);
    case ShortcutAction::togglePrivacyShield:
      return tr(u"라이브/녹화 중 비밀번호 입력 시 시청자 화면을 즉시 대기 안내 화면으로 가립니다."_s,
                u"Instantly cover outgoing stream with a Stand-By shield while typing passwords."_s);
    case ShortcutAction::toggleDrawingPalette:
      return tr(u"녹화/방송 화면 위에 형광펜·레이저 포인터·화살표를 그리는 판서 도구를 켭니다."_s,
                u"Open live highlighter, laser pointer, and arrow drawing tools over your screen."_s);
  }
  // Reached only for a value outside the six enumerators; the result is then empty.
  return {};
}
