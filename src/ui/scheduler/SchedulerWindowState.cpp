/*
 * Turns the automation model's schedule state into the scheduler window's texts, switches and
 * generator settings, and passes the window's actions back to that model. Every getter reads the
 * model afresh and falls back to an empty, zero, false or -1 value while no model is attached, and
 * every setter and action does nothing then. followModel subscribes to the model's signals in two
 * groups: most properties refresh on changed, while the clock tag and footer line refresh on
 * ticked. The slot rows live in a child ScheduleSlotList that is attached and detached together
 * with this object.
 */
#include "ui/scheduler/SchedulerWindowState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The generator's first period starts at one of these minutes.
constexpr std::array startMinuteChoices = {0, 10, 15, 20, 30, 40, 45, 50};

// Zero-pads to at least two digits: 5 gives "05", 12 stays "12", and a wider value such as 123 is
// printed whole.
QString twoDigits(int value) { return QString::asprintf("%02d", value); }

// "50분" / "50m".
QString minutesText(int minutes) {
  const QString number = QString::number(minutes);
  return ::tr(number + u"분"_s, number + u'm');
}

}  // namespace

// slotList_ has this as its parent, so Qt deletes it along with this object.
SchedulerWindowState::SchedulerWindowState(QObject* parent)
    : ModelViewState(parent), slotList_(new ScheduleSlotList(this)) {
  // Every changed emission also emits ticked, so the clock tag and footer line refresh on a
  // general update such as a language switch, not just on the clock.
  connect(this, &ModelViewState::changed, this, &SchedulerWindowState::ticked);
}

// The slot list gets the model before the follow calls. The signals in the first list are named
// without an announcing signal. isScheduleArmedChanged is in both lists, so arming refreshes both
// the changed and the ticked properties.
void SchedulerWindowState::followModel(AppViewModel& model) {
  slotList_->setModel(&model);
  AutomationModel& automation = model.automation();
  follow(automation, {&AutomationModel::isScheduleArmedChanged, &AutomationModel::scheduleSlotsChanged,
                      &AutomationModel::autoFillStartHourChanged, &AutomationModel::autoFillStartMinuteChanged,
                      &AutomationModel::autoFillClassMinutesChanged, &AutomationModel::autoFillBreakMinutesChanged,
                      &AutomationModel::autoFillSlotCountChanged, &AutomationModel::autoFillSkipLunchChanged});
  // The clock and status text change every second; announcing them only through ticked keeps those
  // updates from re-reading every changed property.
  follow(automation,
         {&AutomationModel::isScheduleArmedChanged, &AutomationModel::currentClockTextChanged,
          &AutomationModel::nextScheduleStatusTextChanged},
         &SchedulerWindowState::ticked);
}

// Detaching the slot list keeps its rows from reading a model that is being left.
void SchedulerWindowState::leaveModel(AppViewModel&) { slotList_->setModel(nullptr); }

// Header and warning.

QString SchedulerWindowState::title() const { return ::tr(u"자동 예약 녹화 스케줄러"_s, u"Auto-Recording Scheduler"_s); }

QString SchedulerWindowState::subtitle() const {
  return ::tr(u"정해진 시각마다 알아서 녹화를 시작·종료하고 세션별 파일로 나누어 저장합니다."_s,
            u"Automatically starts, stops, and saves separate video files for each scheduled session."_s);
}

// Without a model only the "Now " prefix remains, followed by an empty time.
QString SchedulerWindowState::clockTag() const {
  return ::tr(u"현재 시각 "_s, u"Now "_s) + (model() ? model()->automation().currentClockText() : QString());
}

bool SchedulerWindowState::isArmed() const { return model() && model()->automation().isScheduleArmed(); }

QString SchedulerWindowState::switchStateText() const {
  return isArmed() ? ::tr(u"예약 작동 중"_s, u"Schedule ON"_s) : ::tr(u"예약 꺼짐"_s, u"Schedule OFF"_s);
}

// True only when a model exists, its master switch is off and at least one slot is enabled; an
// empty slot list never warns.
bool SchedulerWindowState::showsOffWarning() const {
  if (!model() || model()->automation().isScheduleArmed()) return false;
  return std::ranges::any_of(model()->automation().scheduleSlots(), &ScheduleSlot::isEnabled);
}

QString SchedulerWindowState::offWarningText() const {
  return ::tr(u"주의: 현재 우측 상단 [예약 꺼짐] 상태입니다! 예약 대기 중 모니터 잠금을 막고 자동 녹화하려면 반드시 켜주세요."_s,
            u"Heads up: Schedule master switch is OFF! Turn it ON to prevent screen lock & start scheduled recordings."_s);
}

QString SchedulerWindowState::turnOnText() const { return ::tr(u"지금 예약 켜기"_s, u"Turn Schedule ON"_s); }

// Timetable generator.

QString SchedulerWindowState::generatorHeading() const {
  return ::tr(u"원클릭 시간표 자동 채우기"_s, u"One-Click Schedule Generator"_s);
}

QString SchedulerWindowState::skipLunchText() const {
  return ::tr(u"점심시간(12:00~13:00) 자동 건너뛰기"_s, u"Skip Lunch Hour (12:00–13:00)"_s);
}

bool SchedulerWindowState::skipLunch() const { return model() && model()->automation().autoFillSkipLunch(); }

void SchedulerWindowState::setSkipLunch(bool value) {
  if (model()) model()->automation().setAutoFillSkipLunch(value);
}

QString SchedulerWindowState::startLabel() const { return ::tr(u"시작:"_s, u"Start:"_s); }

// Always 24 entries, and entry i is hour i, so startHour serves directly as the picker's index:
// index 9 reads "09h".
QStringList SchedulerWindowState::startHourTexts() const {
  QStringList texts;
  for (int hour = 0; hour < 24; ++hour) texts << ::tr(twoDigits(hour) + u"시"_s, twoDigits(hour) + u'h');
  return texts;
}

// With no model this yields 0, which selects the first hour entry.
int SchedulerWindowState::startHour() const { return model() ? model()->automation().autoFillStartHour() : 0; }

void SchedulerWindowState::setStartHour(int value) {
  if (model()) model()->automation().setAutoFillStartHour(value);
}

// Entry i is startMinuteChoices[i], so index 3 reads "20m".
QStringList SchedulerWindowState::startMinuteTexts() const {
  QStringList texts;
  for (int minute : startMinuteChoices) texts << ::tr(twoDigits(minute) + u"분"_s, twoDigits(minute) + u'm');
  return texts;
}

// A stored minute outside the choices, such as 25, yields -1, as does a missing model, leaving the
// picker with no selection.
int SchedulerWindowState::startMinuteIndex() const {
  if (!model()) return -1;
  const auto found = std::ranges::find(startMinuteChoices, model()->automation().autoFillStartMinute());
  return found == startMinuteChoices.end() ? -1 : static_cast<int>(found - startMinuteChoices.begin());
}

// Out-of-range indices, including -1 from an empty picker, write nothing. Index 4 stores minute
// 30.
void SchedulerWindowState::setStartMinuteIndex(int index) {
  if (model() && index >= 0 && index < static_cast<int>(startMinuteChoices.size()))
    model()->automation().setAutoFillStartMinute(startMinuteChoices[static_cast<size_t>(index)]);
}

QString SchedulerWindowState::lengthLabel() const { return ::tr(u"녹화:"_s, u"Length:"_s); }

int SchedulerWindowState::classMinutes() const { return model() ? model()->automation().autoFillClassMinutes() : 0; }

void SchedulerWindowState::setClassMinutes(int value) {
  if (model()) model()->automation().setAutoFillClassMinutes(value);
}

QString SchedulerWindowState::classMinutesText() const { return minutesText(classMinutes()); }

QString SchedulerWindowState::breakLabel() const { return ::tr(u"휴식:"_s, u"Break:"_s); }

int SchedulerWindowState::breakMinutes() const { return model() ? model()->automation().autoFillBreakMinutes() : 0; }

void SchedulerWindowState::setBreakMinutes(int value) {
  if (model()) model()->automation().setAutoFillBreakMinutes(value);
}

QString SchedulerWindowState::breakMinutesText() const { return minutesText(breakMinutes()); }

QString SchedulerWindowState::countLabel() const { return ::tr(u"개수:"_s, u"Slots:"_s); }

int SchedulerWindowState::slotCount() const { return model() ? model()->automation().autoFillSlotCount() : 0; }

void SchedulerWindowState::setSlotCount(int value) {
  if (model()) model()->automation().setAutoFillSlotCount(value);
}

// The English text is the bare number, e.g. "6", while the Korean one adds a unit.
QString SchedulerWindowState::slotCountText() const {
  const QString number = QString::number(slotCount());
  return ::tr(number + u"교시"_s, number);
}

QString SchedulerWindowState::autoFillText() const { return ::tr(u"자동 채우기"_s, u"Auto-Fill"_s); }

// Slot list.

QString SchedulerWindowState::countHeading() const {
  // Counts every slot, enabled or not; 0 without a model. Three slots read "Scheduled Sessions
  // (3)".
  const QString number = QString::number(model() ? model()->automation().scheduleSlots().size() : 0);
  return ::tr(u"등록된 예약 시간표 ("_s + number + u"개)"_s, u"Scheduled Sessions ("_s + number + u')');
}

QString SchedulerWindowState::resetText() const { return ::tr(u"오늘 완료 표시 초기화"_s, u"Reset Today's Status"_s); }

QString SchedulerWindowState::addText() const { return ::tr(u"스케줄 추가"_s, u"Add Slot"_s); }

QString SchedulerWindowState::titlePlaceholder() const { return ::tr(u"이름"_s, u"Label"_s); }

QStringList SchedulerWindowState::micModeTitles() const {
  QStringList titles;
  // One title per ScheduleMicMode case in allCases order, so a row's picker index is the mode's
  // position in that order.
  for (ScheduleMicMode mode : allCases(ScheduleMicMode{})) titles << localizedTitle(mode);
  return titles;
}

QString SchedulerWindowState::deleteHelp() const { return ::tr(u"이 스케줄 삭제"_s, u"Delete slot"_s); }

// Footer.

QString SchedulerWindowState::footerStatus() const {
  // isArmed is false without a model, so the model() dereference below runs only when a model is
  // attached.
  if (!isArmed()) {
    return ::tr(u"우측 상단의 스위치를 켜두시면 정해진 시간마다 자동으로 녹화가 실행됩니다."_s,
              u"Turn ON the switch at the top right to enable automatic scheduled recording."_s);
  }
  // An empty optional from the model is shown as the "checking" text instead of a blank line.
  return model()->automation().nextScheduleStatusText().value_or(
      ::tr(u"예정 스케줄 확인 중…"_s, u"Checking upcoming slots…"_s));
}

QString SchedulerWindowState::sleepNote() const {
  return ::tr(u"• 절전·잠자기 자동 방지 켜짐"_s, u"• Sleep prevention active"_s);
}

QString SchedulerWindowState::openFolderText() const { return ::tr(u"저장 폴더 열기"_s, u"Open Folder"_s); }

void SchedulerWindowState::setArmed(bool armed) {
  if (model()) model()->automation().setIsScheduleArmed(armed);
}

void SchedulerWindowState::autoFill() {
  // The result reaches the window through the model's scheduleSlotsChanged, which followModel maps
  // to changed.
  if (model()) model()->automation().applyAutoFillClassSchedule(true);
}

void SchedulerWindowState::addSlot() {
  if (model()) model()->automation().addEmptyScheduleSlot();
}

// Only the completion marks are reset; the slots themselves stay as they are.
void SchedulerWindowState::resetTodaysMarks() {
  if (model()) model()->automation().resetTodayCompletedFlags();
}

void SchedulerWindowState::openSaveFolder() {
  if (model()) model()->openSaveFolder();
}
