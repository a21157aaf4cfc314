/*
 * Turns the app model's automation, live and presentation state into the QML properties of one
 * control-bar section, and forwards that section's button presses to the model. Each getter reads
 * the model afresh on every call and falls back to the unarmed, zero or non-live value when no
 * model is attached. followModel lists the model signals these getters depend on, plus the
 * shortcut bindings; all properties share the one changed notification.
 */
#include "ui/controlbar/AutomationSectionState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"
#include "model/live/LiveModel.h"
#include "model/session/SessionModel.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "ui/controlbar/LiveQualityText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Without a model the button takes its unarmed form; the same null guard recurs in every
// model-backed getter below.
bool AutomationSectionState::aiArmed() const { return model() && model()->automation().isAISoundAutoArmed(); }

QString AutomationSectionState::aiSymbol() const {
  return aiArmed() ? u"waveform.badge.magnifyingglass"_s : u"sparkles"_s;
}

QString AutomationSectionState::aiText() const {
  // The Korean and English variants of each label are handed together to ::tr.
  return aiArmed() ? ::tr(u"AI 감지중"_s, u"AI Armed"_s) : ::tr(u"AI 자동"_s, u"AI Auto"_s);
}

QString AutomationSectionState::aiHelp() const {
  // The shortcut label is looked up on every call, which is why followModel also follows the
  // shortcuts.
  const QString label = shortcutLabel(ShortcutAction::toggleAISoundAuto);
  return ::tr(u"AI 소리 감지 자동녹화 ("_s + label + u"): 소리가 시작되면 자동 녹화하고 무음이 지속되면 자동 저장합니다"_s,
              u"AI Sound Auto-Record ("_s + label + u"): Auto-starts on sound and auto-saves on silence"_s);
}

bool AutomationSectionState::scheduleArmed() const { return model() && model()->automation().isScheduleArmed(); }

QString AutomationSectionState::scheduleSymbol() const {
  return scheduleArmed() ? u"alarm.waves.left.and.right.fill"_s : u"clock.badge.checkmark"_s;
}

QString AutomationSectionState::scheduleText() const {
  return scheduleArmed() ? ::tr(u"예약 켜짐"_s, u"Scheduled"_s) : ::tr(u"시간 예약"_s, u"Schedule"_s);
}

int AutomationSectionState::enabledSlotCount() const {
  if (!model()) return 0;
  const std::vector<ScheduleSlot>& timetable = model()->automation().scheduleSlots();
  // count_if with a member-function projection calls isEnabled on each slot, so three slots with
  // two enabled give 2; the count is then narrowed to int for the QML property.
  return static_cast<int>(std::ranges::count_if(timetable, &ScheduleSlot::isEnabled));
}

QString AutomationSectionState::scheduleHelp() const {
  return ::tr(u"다중 교시 자동 녹화 시간표 설정"_s, u"Configure multi-session auto-recording schedule"_s);
}

bool AutomationSectionState::isOnAir() const {
  // Streaming alone is not enough: isLinkAlive must also accept the current signal quality, and
  // this one result drives the live look, symbol and text together.
  return model() && model()->live().isLiveStreaming() && isLinkAlive(model()->live().liveSignalQuality());
}

QString AutomationSectionState::liveLook() const {
  if (isOnAir()) return u"streaming"_s;
  // Order matters: being on air wins over the open drawer, so the drawer look appears only while
  // not broadcasting.
  return model() && model()->session().activeDrawer() == ControlDrawerMode::liveStream ? u"drawerOpen"_s : u"plain"_s;
}

QString AutomationSectionState::liveSymbol() const {
  return isOnAir() ? u"dot.radiowaves.left.and.right"_s : u"antenna.radiowaves.left.and.right"_s;
}

// Only the idle label goes through ::tr; the on-air text stays LIVE in every language.
QString AutomationSectionState::liveText() const { return isOnAir() ? u"LIVE"_s : ::tr(u"라이브"_s, u"Live"_s); }

QString AutomationSectionState::liveHelp() const {
  return ::tr(u"원클릭 라이브 송출 · 동시 녹화 · 화면 가림(보호막) · 동그란 웹캠 제어 바 열기"_s,
              u"Open One-Click Live Broadcast, Privacy Shield & Webcam PIP drawer"_s);
}

bool AutomationSectionState::annotateLit() const {
  return model() && (model()->session().activeDrawer() == ControlDrawerMode::presentation ||
                     model()->presentationOverlay().isAnyFeatureActive());
}

QString AutomationSectionState::annotateSymbol() const {
  const bool active = model() && model()->presentationOverlay().isAnyFeatureActive();
  return active ? u"pencil.and.scribble"_s : u"highlighter"_s;
}

QString AutomationSectionState::annotateText() const { return ::tr(u"판서·효과"_s, u"Annotate"_s); }

QString AutomationSectionState::annotateHelp() const {
  return ::tr(u"형광펜·레이저 판서 · 마우스 클릭 파동 · 단축키 표시 2단 바 열기"_s,
              u"Open Screen Drawing, Click Ripple & Keystroke HUD bar"_s);
}

// These toggles go through AppViewModel rather than a sub-model, and each does nothing when no
// model is attached.
void AutomationSectionState::toggleSoundAutoRecord() {
  if (model()) model()->toggleAISoundAutoMode();
}

void AutomationSectionState::toggleScheduleWindow() {
  if (model()) model()->toggleScheduleWindow();
}

void AutomationSectionState::toggleLiveDrawer() {
  if (model()) model()->toggleLiveDrawer();
}

void AutomationSectionState::togglePresentationDrawer() {
  if (model()) model()->togglePresentationDrawer();
}

void AutomationSectionState::followModel(AppViewModel& model) {
  // Each signal feeds a getter above: the active drawer for liveLook and annotateLit, the
  // automation flags and slots for the AI and schedule buttons, streaming and quality for isOnAir,
  // the overlay flag for the annotate button. A getter that starts reading another model value
  // needs its signal listed here as well.
  follow(model.session(), {&SessionModel::activeDrawerChanged});
  follow(model.automation(), {&AutomationModel::isAISoundAutoArmedChanged, &AutomationModel::isScheduleArmedChanged,
                              &AutomationModel::scheduleSlotsChanged});
  follow(model.live(), {&LiveModel::isLiveStreamingChanged, &LiveModel::liveSignalQualityChanged});
  follow(model.presentationOverlay(), {&PresentationOverlayController::isAnyFeatureActiveChanged});
  followShortcuts(model);
}
