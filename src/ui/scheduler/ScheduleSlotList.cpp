/*
 * Keeps a copy of the automation model's timetable in shown_ and serves it to the view as rows.
 * Each slot's badge and panel are worked out in data() from the slot, the recording state, the
 * date key and the armed flag. Edits never touch shown_: edit() writes a changed timetable to the
 * model. The model's scheduleSlotsChanged then reaches followTimetable, which compares the old
 * copy with the new one to send the narrowest row signals. State signals and a change of date only
 * announce the state roles again. followTimetable and followDate run only as slots connected in
 * setModel, so they always find a model.
 */
#include "ui/scheduler/ScheduleSlotList.h"

#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/session/SessionModel.h"
#include "ui/scheduler/ScheduleRowLook.h"

#include <algorithm>

namespace {

using Slots = std::vector<ScheduleSlot>;

// These roles depend on more than the slot itself. refreshStates announces only these, so title
// and time fields being edited are not reread.
const QList<int> stateRoles = {
    ScheduleSlotList::badgeTextRole,      ScheduleSlotList::badgeTextColourRole, ScheduleSlotList::badgeFillRole,
    ScheduleSlotList::badgePixelSizeRole, ScheduleSlotList::badgeBoldRole,       ScheduleSlotList::badgeSideMarginRole,
    ScheduleSlotList::badgeWidthRole,     ScheduleSlotList::panelFillRole,       ScheduleSlotList::panelOutlineRole,
};

// Where `after` is `before` with one slot taken out, its row.
std::optional<size_t> removedRow(const Slots& before, const Slots& after) {
  if (after.size() + 1 != before.size()) return std::nullopt;
  // This finds the first place the lists differ. If all of `after` matches, the removed slot was
  // the last one and the row is after.size(). For example, before [a,b,c] and after [a,c] differ
  // at 1, then after[1..] equals before[2..], giving row 1.
  const auto differs = std::mismatch(after.begin(), after.end(), before.begin());
  const size_t row = static_cast<size_t>(differs.first - after.begin());
  if (!std::equal(after.begin() + static_cast<ptrdiff_t>(row), after.end(),
                  before.begin() + static_cast<ptrdiff_t>(row) + 1))
    return std::nullopt;
  return row;
}

bool appendedOne(const Slots& before, const Slots& after) {
  // `before` must be a prefix of `after`, which holds exactly one more slot at its end.
  return after.size() == before.size() + 1 && std::equal(before.begin(), before.end(), after.begin());
}

bool sameSlots(const Slots& before, const Slots& after) {
  // Only ids are compared, length and order included, so this holds when slots were edited but
  // none was added, removed or moved.
  return std::ranges::equal(before, after, [](const ScheduleSlot& a, const ScheduleSlot& b) { return a.id == b.id; });
}

}  // namespace

ScheduleSlotList::ScheduleSlotList(QObject* parent) : QAbstractListModel(parent) {}

void ScheduleSlotList::setModel(AppViewModel* model) {
  // Setting the same model again is a no-op and avoids a needless reset.
  if (model == model_) return;
  if (model_) {
    // Drops the connections made to the old model's parts, so their signals no longer reach this
    // list.
    disconnect(model_, nullptr, this, nullptr);
    disconnect(&model_->automation(), nullptr, this, nullptr);
    disconnect(&model_->preferences(), nullptr, this, nullptr);
  }
  // A reset is used because the whole list and the date key are replaced at once.
  beginResetModel();
  model_ = model;
  shown_ = model_ ? model_->automation().scheduleSlots() : Slots();
  todayKey_ = model_ ? model_->automation().currentDateKey() : QString();
  endResetModel();
  emit countChanged();
  if (!model_) return;
  AutomationModel& automation = model_->automation();
  connect(&automation, &AutomationModel::scheduleSlotsChanged, this, &ScheduleSlotList::followTimetable);
  for (auto changed : {&AutomationModel::isScheduleArmedChanged, &AutomationModel::activeScheduledSlotIDChanged}) {
    connect(&automation, changed, this, &ScheduleSlotList::refreshStates);
  }
  connect(&model_->session(), &SessionModel::recordingStateChanged, this, &ScheduleSlotList::refreshStates);
  connect(&model_->preferences(), &PreferencesModel::appLanguageChanged, this, &ScheduleSlotList::refreshStates);
  // The clock ticks every second; done marks of yesterday fade at midnight.
  connect(&automation, &AutomationModel::currentClockTextChanged, this, &ScheduleSlotList::followDate);
}

int ScheduleSlotList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ScheduleSlotList::data(const QModelIndex& index, int role) const {
  // A row past the end yields an empty value; an invalid index covers negative rows.
  if (!index.isValid() || index.row() >= count()) return {};
  const ScheduleSlot& slot = shown_[static_cast<size_t>(index.row())];
  const bool recordingNow = isRecordingNow(slot);
  const bool doneToday = slot.isCompletedToday(todayKey_);
  using namespace ScheduleRowLook;
  // The badge is worked out on each role request; without a model the schedule counts as not
  // armed.
  const auto badge = [&] {
    return badgeStyle(badgeFor(slot, recordingNow, doneToday, model_ && model_->automation().isScheduleArmed()));
  };
  switch (role) {
    case titleRole: return slot.title;
    case startHourRole: return slot.startHour;
    case startMinuteRole: return slot.startMinute;
    case endHourRole: return slot.endHour;
    case endMinuteRole: return slot.endMinute;
    case micModeRole: return static_cast<int>(slot.micMode);
    case isEnabledRole: return slot.isEnabled;
    case badgeTextRole: return badge().text;
    case badgeTextColourRole: return badge().textColour;
    case badgeFillRole: return badge().fill;
    case badgePixelSizeRole: return badge().pixelSize;
    case badgeBoldRole: return badge().bold;
    case badgeSideMarginRole: return badge().sideMargin;
    case badgeWidthRole: return badge().width;
    case panelFillRole: return panelStyle(recordingNow, doneToday, slot.isEnabled).fill;
    case panelOutlineRole: return panelStyle(recordingNow, doneToday, slot.isEnabled).outline;
    default: return {};
  }
}

QHash<int, QByteArray> ScheduleSlotList::roleNames() const {
  return {
      {titleRole, "title"},
      {startHourRole, "startHour"},
      {startMinuteRole, "startMinute"},
      {endHourRole, "endHour"},
      {endMinuteRole, "endMinute"},
      {micModeRole, "micMode"},
      {isEnabledRole, "isEnabled"},
      {badgeTextRole, "badgeText"},
      {badgeTextColourRole, "badgeTextColour"},
      {badgeFillRole, "badgeFill"},
      {badgePixelSizeRole, "badgePixelSize"},
      {badgeBoldRole, "badgeBold"},
      {badgeSideMarginRole, "badgeSideMargin"},
      {badgeWidthRole, "badgeWidth"},
      {panelFillRole, "panelFill"},
      {panelOutlineRole, "panelOutline"},
  };
}

void ScheduleSlotList::setTitle(int row, const QString& title) {
  edit(row, [&](ScheduleSlot& slot) { slot.title = title; });
}

void ScheduleSlotList::setStartHour(int row, int hour) {
  edit(row, [&](ScheduleSlot& slot) { slot.startHour = hour; });
}

void ScheduleSlotList::setStartMinute(int row, int minute) {
  edit(row, [&](ScheduleSlot& slot) { slot.startMinute = minute; });
}

void ScheduleSlotList::setEndHour(int row, int hour) {
  edit(row, [&](ScheduleSlot& slot) { slot.endHour = hour; });
}

void ScheduleSlotList::setEndMinute(int row, int minute) {
  edit(row, [&](ScheduleSlot& slot) { slot.endMinute = minute; });
}

void ScheduleSlotList::setMicMode(int row, int index) {
  // The index follows allCases order, the same order micModeRole reports.
  const auto modes = allCases(ScheduleMicMode{});
  if (index < 0 || index >= static_cast<int>(modes.size())) return;
  edit(row, [&](ScheduleSlot& slot) { slot.micMode = modes[static_cast<size_t>(index)]; });
}

void ScheduleSlotList::setSlotEnabled(int row, bool enabled) {
  edit(row, [&](ScheduleSlot& slot) { slot.isEnabled = enabled; });
}

void ScheduleSlotList::remove(int row) {
  if (!model_ || row < 0 || row >= count()) return;
  // The slot is removed by id; its row disappears only when followTimetable sees the new
  // timetable.
  model_->automation().removeScheduleSlot(shown_[static_cast<size_t>(row)].id);
}

void ScheduleSlotList::followTimetable() {
  const Slots& now = model_->automation().scheduleSlots();
  // Here only contents changed, so each differing row gets its own dataChanged and keeps its place
  // and focus.
  if (sameSlots(shown_, now)) {
    for (size_t row = 0; row < now.size(); ++row) {
      if (shown_[row] == now[row]) continue;
      shown_[row] = now[row];
      const QModelIndex changed = index(static_cast<int>(row));
      emit dataChanged(changed, changed);
    }
    return;
  }
  if (appendedOne(shown_, now)) {
    // An appended slot is inserted at the end, at row count().
    beginInsertRows({}, count(), count());
    shown_ = now;
    endInsertRows();
  } else if (const auto row = removedRow(shown_, now)) {
    beginRemoveRows({}, static_cast<int>(*row), static_cast<int>(*row));
    shown_ = now;
    endRemoveRows();
  } else {
    // Anything else, such as a reorder or several changes at once, resets the whole list.
    beginResetModel();
    shown_ = now;
    endResetModel();
  }
  emit countChanged();
}

void ScheduleSlotList::refreshStates() {
  // An empty list announces nothing; otherwise all rows are covered for the state roles only.
  if (count() > 0) emit dataChanged(index(0), index(count() - 1), stateRoles);
}

void ScheduleSlotList::followDate() {
  const QString today = model_->automation().currentDateKey();
  // Rows are redrawn only when the date key changes, not on every clock tick.
  if (today == todayKey_) return;
  todayKey_ = today;
  refreshStates();
}

bool ScheduleSlotList::isRecordingNow(const ScheduleSlot& slot) const {
  // Both conditions are needed: the slot must be the active scheduled one, and a recording must
  // not be idle.
  return model_ && model_->automation().activeScheduledSlotID() == slot.id &&
         model_->session().recordingState() != RecordingState::idle;
}

void ScheduleSlotList::edit(int row, const std::function<void(ScheduleSlot&)>& change) {
  if (!model_ || row < 0 || row >= count()) return;
  Slots timetable = model_->automation().scheduleSlots();
  // The row shows the model's list, so its place is the slot's place there.
  change(timetable[static_cast<size_t>(row)]);
  // The whole timetable is written back even for one field; shown_ catches up through
  // followTimetable.
  model_->automation().setScheduleSlots(timetable);
}
