/*
 * Supplies the quick-start guide tab with its heading, three fixed cards and two button labels,
 * each picked by ::tr between a Korean and an English text. The guide does not follow any model
 * signal of its own. Its two actions forward to the model's permission window and save folder and
 * do nothing while no model is attached.
 */
#include "ui/settings/QuickStartGuideTabState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Each card keeps both languages. Its body is stored as separate lines and joined only when it is
// read.
struct Card {
  QString titleKo, titleEn;
  QStringList bodyKo, bodyEn;
};

// The speaker slider of the mixer is called "Speaker" here, as the mixer
// names it.
const std::array<Card, 3>& cards() {
  // Function-local static, built once on first call and then returned by reference. The array
  // order is the order in which the cards are shown.
  static const std::array<Card, 3> table = {{
      {u"1. 녹화할 화면 고르기 (전체화면 · 창 선택 · 영역 지정)"_s,
       u"1. Select Capture Target (Full Screen · Window · Custom Area)"_s,
       {u"• [창 선택]을 누르고 줌(Zoom)이나 브라우저 창을 클릭하면 그 창 크기에 딱 맞춰 녹화됩니다."_s,
        u"• [영역 지정]을 고르면 초록색 테두리 손잡이를 잡아당겨 원하는 부분만 찍을 수 있습니다."_s,
        u"• 리모컨 오른쪽 끝 [접기]를 누르면 메뉴 전체가 작은 [메뉴] 버튼으로 접히고, 누르면 다시 펼쳐집니다. "
        u"녹화 시간은 화면 오른쪽 위 상태 표시에 나오며, 리모컨과 상태 표시는 저장된 영상에 찍히지 않습니다."_s},
       {u"• Choose [Window] and click any app (Zoom, Chrome, Safari) to snap cleanly to that window."_s,
        u"• Choose [Area] and drag the green corner/edge handles to frame any custom region."_s,
        u"• Press [Hide] at the right end of the bar to fold the whole menu into a small [Menu] button; press it to "
        u"expand again. Recording time shows in the status badge at the top right. Neither the bar nor the badge "
        u"is saved into the video."_s}},
      {u"2. 2단 음량 믹서 & 마이크 메뉴 (작업 화면 이탈 없음!)"_s,
       u"2. 2nd-Tier Volume Mixer & Mic Bar (Zero Focus Stealing)"_s,
       {u"• [음량 믹서]를 누르면 리모컨 바로 아래에 슬라이더가 펼쳐져, 녹화 음량(최대 200% 증폭), 선택한 창의 내 "
        u"스피커 청취음(0% 무음 가능!), 스피커 전체 음량을 실시간 조절합니다."_s,
        u"• [마이크] 카드를 누르면 하단에서 마이크 켜기/끄기, 입력 마이크(AirPods·외장 마이크) 선택, 마이크 음량을 "
        u"한 번에 조절합니다."_s},
       {u"• Click [Mixer] to expand real-time sliders right below the bar: boost Rec Volume up to 200%, mute/lower "
        u"only the recorded app in your speakers (App Listen), or adjust Speaker."_s,
        u"• Click the [Mic] card to toggle your mic, choose an input device (AirPods, USB mic), and adjust Mic "
        u"Volume."_s}},
      {u"3. AI 소리 감지 자동녹화 & 다중 교시 시간 예약"_s, u"3. AI Sound Auto-Record & Multi-Session Scheduler"_s,
       {u"• [AI 자동]: 소리가 시작될 때 자동으로 녹화를 켜고, 설정한 시간(예: 1분) 동안 조용하면 쉬는 시간으로 "
        u"판단해 자동 저장 후 다음 소리를 대기합니다!"_s,
        u"• [시간 예약]: 정해진 시계 시각(예: 1~10교시)에 맞춰 하루 종일 알아서 녹화를 시작·저장합니다."_s},
       {u"• [AI Auto]: Automatically starts recording when audio begins and auto-saves when silence continues "
        u"(e.g., 1 min break), then waits for the next session."_s,
        u"• [Schedule]: Automatically starts and splits recordings across 10+ scheduled time slots."_s}},
  }};
  return table;
}

}  // namespace

// Its texts change with the language alone, which every adaptor follows.
void QuickStartGuideTabState::followModel(AppViewModel&) {}

// The brand name from AppBrand::fullName leads the heading in both languages.
QString QuickStartGuideTabState::heading() const {
  return ::tr(AppBrand::fullName + u" 1분 완성 가이드"_s, AppBrand::fullName + u" Quick Start Guide"_s);
}

// Titles come in table order, the same order cardBodies uses, so index i of both lists belongs to
// the same card.
QStringList QuickStartGuideTabState::cardTitles() const {
  QStringList titles;
  for (const Card& card : cards()) titles << ::tr(card.titleKo, card.titleEn);
  return titles;
}

QStringList QuickStartGuideTabState::cardBodies() const {
  QStringList bodies;
  // A card with two lines becomes one string "first\nsecond" in the chosen language.
  for (const Card& card : cards()) bodies << ::tr(card.bodyKo.join(u'\n'), card.bodyEn.join(u'\n'));
  return bodies;
}

QString QuickStartGuideTabState::permissionCheckText() const {
  return ::tr(u"권한 상태 점검 창 열기"_s, u"Open Permission Check"_s);
}

QString QuickStartGuideTabState::saveFolderText() const {
  return ::tr(u"녹화 저장 폴더 열기"_s, u"Open Save Folder"_s);
}

// Without a model neither button opens anything.
void QuickStartGuideTabState::openPermissionCheck() {
  if (model()) model()->openPermissionGuideWindow();
}

void QuickStartGuideTabState::openSaveFolder() {
  if (model()) model()->openSaveFolder();
}
