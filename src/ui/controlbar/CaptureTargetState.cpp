/*
 * Presents the capture target model to QML as mode chips, one accessory control chosen by the
 * mode, and pull-down menu entries for displays and area presets, and maps the strings QML sends
 * back to enum values before calling the model. Chips and menus are rebuilt as fresh variant lists
 * on each read, each entry marked by whether it matches the model's current choice. Chips are
 * disabled and no accessory shows unless the session is idle, so followModel watches the recording
 * state next to the target model's own signals.
 */
#include "ui/controlbar/CaptureTargetState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/session/SessionModel.h"
#include "ui/controlbar/PullDownMenu.h"

using namespace Qt::StringLiterals;

namespace {

// False without a model, so once this returns true a caller may dereference model().
bool isIdle(const AppViewModel* model) { return model && model->session().recordingState() == RecordingState::idle; }

// The name with the frame's size in whole points, fractions dropped.
QString displayTitle(const DisplayEntry& display) {
  // A display named Main with a 1512.5 by 982 frame yields "Main (1512×982)", since the casts
  // truncate.
  return display.name + u" ("_s + QString::number(static_cast<int>(display.frame.width())) + u"×"_s +
         QString::number(static_cast<int>(display.frame.height())) + u")"_s;
}

}  // namespace

QVariantList CaptureTargetState::chips() const {
  QVariantList chips;
  // The chips follow the order in which allCases lists the modes.
  for (CaptureTargetMode mode : allCases(CaptureTargetMode{})) {
    chips.append(QVariantMap{{u"mode"_s, rawValue(mode)},
                             {u"title"_s, title(mode)},
                             {u"symbol"_s, iconName(mode)},
                             {u"help"_s, subtitle(mode)},
                             {u"selected"_s, model() && model()->captureTarget().targetMode() == mode}});
  }
  return chips;
}

bool CaptureTargetState::chipsEnabled() const { return isIdle(model()); }

QString CaptureTargetState::accessory() const {
  if (!isIdle(model())) return u"none"_s;
  const CaptureTargetModel& target = model()->captureTarget();
  switch (target.targetMode()) {
    // A single display needs no chooser, so full screen offers the menu only with two or more
    // displays.
    case CaptureTargetMode::fullScreen: return target.availableDisplays().size() >= 2 ? u"displayMenu"_s : u"none"_s;
    case CaptureTargetMode::area: return u"presetMenu"_s;
    case CaptureTargetMode::window: return u"repick"_s;
  }
  // Reached only when targetMode returns a value outside the listed cases.
  return u"none"_s;
}

QString CaptureTargetState::displayBadge() const {
  return model() ? model()->captureTarget().currentDisplayShortBadge() : QString();
}

QString CaptureTargetState::displayHelp() const {
  return ::tr(u"기본 모니터 / 확장 모니터 선택"_s, u"Choose which display to record in Full Screen mode"_s);
}

QVariantList CaptureTargetState::displayMenuEntries() const {
  QVariantList entries;
  if (!model()) return entries;
  const CaptureTargetModel& target = model()->captureTarget();
  // When no display is selected the optional is empty, and comparing it with an id is false, so no
  // entry is checked.
  const std::optional<uint32_t> selected = target.selectedDisplayID();
  for (const DisplayEntry& display : target.availableDisplays())
    entries.append(MenuEntry::item(display.id, displayTitle(display), {}, selected == display.id));
  return entries;
}

QString CaptureTargetState::presetRatio() const {
  return model() ? ratioLabel(model()->captureTarget().selectedAreaPreset()) : QString();
}

QString CaptureTargetState::presetHelp() const {
  return ::tr(u"유튜브 16:9 / 쇼츠 9:16 등 영역 비율 프리셋"_s, u"Area aspect ratio presets (16:9, 4:3, 9:16)"_s);
}

QVariantList CaptureTargetState::presetMenuEntries() const {
  QVariantList entries;
  for (AreaPreset preset : allCases(AreaPreset{}))
    entries.append(MenuEntry::item(rawValue(preset), localizedTitle(preset), {},
                                   model() && model()->captureTarget().selectedAreaPreset() == preset));
  return entries;
}

QString CaptureTargetState::repickText() const { return ::tr(u"창 변경"_s, u"Pick"_s); }

QString CaptureTargetState::repickHelp() const {
  return ::tr(u"클릭해서 녹화할 다른 창 다시 고르기"_s, u"Click to pick another window to record"_s);
}

void CaptureTargetState::selectMode(const QString& mode) {
  // Compares the incoming string with every mode's raw value; an unknown string selects nothing.
  if (!model()) return;
  for (CaptureTargetMode candidate : allCases(CaptureTargetMode{}))
    if (rawValue(candidate) == mode) model()->captureTarget().selectMode(candidate);
}

void CaptureTargetState::beginWindowPicking() {
  if (model()) model()->captureTarget().beginWindowPicking();
}

void CaptureTargetState::selectDisplay(const QVariant& displayID) {
  bool valid = false;
  // toUInt reports failure through valid, for example for non-numeric text, and then the call is
  // dropped instead of selecting display 0.
  const uint id = displayID.toUInt(&valid);
  if (model() && valid) model()->captureTarget().selectDisplay(id);
}

void CaptureTargetState::applyAreaPreset(const QString& preset) {
  if (!model()) return;
  // As in selectMode, a raw value matching no preset is ignored.
  for (AreaPreset candidate : allCases(AreaPreset{}))
    if (rawValue(candidate) == preset) model()->captureTarget().applyAreaPreset(candidate);
}

void CaptureTargetState::followModel(AppViewModel& model) {
  follow(model.captureTarget(), {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::availableDisplaysChanged,
                                 &CaptureTargetModel::selectedDisplayIDChanged,
                                 &CaptureTargetModel::selectedAreaPresetChanged});
  // Recording state is followed because chipsEnabled and accessory depend on the session being
  // idle.
  follow(model.session(), {&SessionModel::recordingStateChanged});
}
