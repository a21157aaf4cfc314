/*
 * Checks the ShortcutAction enumeration against one table, catalogue, which gives each action in
 * list order with its raw name and its Korean and English title and description. allCases supplies
 * the order, and rawValue and fromRawValue turn an action into its name and back. title and
 * descriptionText follow the global language set through L10n::setCurrent, so the tests switch it
 * before each lookup.
 */
#include "model/shortcuts/ShortcutAction.h"

#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row per action: the exact raw string and the texts expected in each language.
struct ActionTexts {
  ShortcutAction action;
  QString raw;
  QString koTitle;
  QString enTitle;
  QString koDescription;
  QString enDescription;
};

// Rows must stay in the order allCases returns, because the first test compares them index by
// index.
const ActionTexts catalogue[] = {
    {ShortcutAction::toggleRecord, u"toggleRecord"_s, u"녹화 시작 / 완료"_s, u"Start / Stop Recording"_s,
     u"현재 선택된 화면·창 녹화를 바로 시작하거나 저장 후 종료합니다."_s,
     u"Immediately start or save & finish recording."_s},
    {ShortcutAction::togglePause, u"togglePause"_s, u"일시정지 / 이어찍기"_s, u"Pause / Resume"_s,
     u"녹화 도중 잠시 멈췄다가 한 파일로 이어 찍습니다."_s, u"Pause recording and resume into a single file."_s},
    {ShortcutAction::takeScreenshot, u"takeScreenshot"_s, u"화면 사진 캡처"_s, u"Take Screenshot"_s,
     u"선택된 영역이나 창을 선명한 이미지로 저장합니다."_s, u"Capture selected area or window as a crisp image."_s},
    {ShortcutAction::toggleAISoundAuto, u"toggleAISoundAuto"_s, u"AI 소리 감지 자동녹화 켜기/끄기"_s,
     u"Toggle AI Sound Auto-Record"_s, u"소리가 나면 자동 녹화하고, 무음이 지속되면 자동 저장합니다."_s,
     u"Auto-record when sound starts and auto-save on silence."_s},
    {ShortcutAction::togglePrivacyShield, u"togglePrivacyShield"_s, u"🙈 방송 화면 가림(보호막) 켜기/끄기"_s,
     u"🙈 Toggle Live Privacy Shield"_s, u"라이브/녹화 중 비밀번호 입력 시 시청자 화면을 즉시 대기 안내 화면으로 가립니다."_s,
     u"Instantly cover outgoing stream with a Stand-By shield while typing passwords."_s},
    {ShortcutAction::toggleDrawingPalette, u"toggleDrawingPalette"_s, u"✏️ 형광펜·레이저 화면 판서 바 열기/닫기"_s,
     u"✏️ Toggle Screen Drawing Palette"_s, u"녹화/방송 화면 위에 형광펜·레이저 포인터·화살표를 그리는 판서 도구를 켭니다."_s,
     u"Open live highlighter, laser pointer, and arrow drawing tools over your screen."_s},
};

}  // namespace

TEST(ShortcutAction, casesInListOrderWithTheirNamesAsRawValues) {
  const auto cases = allCases(ShortcutAction{});
  ASSERT_EQ(cases.size(), std::size(catalogue));
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i], catalogue[i].action);
    EXPECT_EQ(rawValue(cases[i]), catalogue[i].raw);
    EXPECT_EQ(fromRawValue<ShortcutAction>(catalogue[i].raw), cases[i]);
  }
}

TEST(ShortcutAction, onlyExactRawValuesNameAnAction) {
  // Matching is exact: a change of case, a leading or trailing space and the empty string all give
  // no action.
  for (const QString& text : {u"ToggleRecord"_s, u"toggleRecord "_s, u" toggleRecord"_s, u"togglerecord"_s, u""_s}) {
    EXPECT_FALSE(fromRawValue<ShortcutAction>(text)) << text.toStdString();
  }
}

TEST(ShortcutAction, titlesAndDescriptionsFollowTheCurrentLanguage) {
  for (const ActionTexts& texts : catalogue) {
    L10n::setCurrent(AppLanguage::ko);
    EXPECT_EQ(title(texts.action), texts.koTitle);
    EXPECT_EQ(descriptionText(texts.action), texts.koDescription);
    L10n::setCurrent(AppLanguage::en);
    EXPECT_EQ(title(texts.action), texts.enTitle);
    EXPECT_EQ(descriptionText(texts.action), texts.enDescription);
  }
}

TEST(ShortcutAction, paletteTitleStartsWithThePencilEmoji) {
  // Runs once for each language allCases lists for AppLanguage, so a newly added language must
  // also start its palette title this way.
  for (const AppLanguage language : allCases(AppLanguage{})) {
    L10n::setCurrent(language);
    const QString text = title(ShortcutAction::toggleDrawingPalette);
    // The three characters are the pencil, the variation selector that asks for emoji display, and
    // a space.
    EXPECT_EQ(text.left(3), QString(u"\u270F\uFE0F "_s));
  }
}
