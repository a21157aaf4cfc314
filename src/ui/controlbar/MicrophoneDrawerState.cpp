/*
 * Adapts the model's microphone settings for the drawer. It reads the on/off switch, the chosen
 * device and the device list from the audio inputs model, and passes clicks back to it. Chip index
 * 0 stands for the system default, so a device's chip sits one past its list position;
 * selectDevice relies on that same offset. The gain is handled by the volume card built in the
 * constructor.
 */
#include "ui/controlbar/MicrophoneDrawerState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/audio/AudioInputsModel.h"

using namespace Qt::StringLiterals;

namespace {

QVariantMap chip(const QString& title, bool selected) {
  return {{u"title"_s, title}, {u"selected"_s, selected}};
}

}  // namespace

MicrophoneDrawerState::MicrophoneDrawerState(QObject* parent)
    : ModelViewState(parent),
      volume_(new VolumeCardState(
          *this, {u"마이크 음량"_s, u"Mic Volume"_s},
          {&AudioInputsModel::recordingMicVolume, &AudioInputsModel::setRecordingMicVolume, 2.0}, gainPresets())) {}

bool MicrophoneDrawerState::micOn() const { return model() && model()->audio().isMicEnabled(); }

QString MicrophoneDrawerState::switchTitle() const {
  return micOn() ? ::tr(u"마이크 켜짐 (녹음 중)"_s, u"Mic ON (Active)"_s)
                 : ::tr(u"마이크 꺼짐 (소음 차단)"_s, u"Mic OFF (Muted)"_s);
}

QString MicrophoneDrawerState::switchHint() const {
  return micOn() ? ::tr(u"클릭하면 마이크 끄기"_s, u"Click to mute mic"_s)
                 : ::tr(u"클릭하여 내 목소리 켜기"_s, u"Click to enable mic"_s);
}

QString MicrophoneDrawerState::deviceTitle() const { return ::tr(u"입력 마이크 선택"_s, u"Input Device"_s); }

// Example: with mics A and B and B chosen, the chips are Default (off), A (off), B (on). With no
// stored choice, only Default is on.
QVariantList MicrophoneDrawerState::deviceChips() const {
  if (!model()) return {};
  const std::optional<QString>& chosen = model()->audio().selectedMicID();
  QVariantList chips{chip(::tr(u"시스템 기본"_s, u"System Default"_s), !chosen)};
  for (const MicrophoneDevice& device : model()->audio().availableMics()) {
    chips.append(chip(device.name, chosen == device.uniqueID));
  }
  return chips;
}

void MicrophoneDrawerState::toggleMicrophone() {
  if (model()) model()->audio().toggleMicrophone();
}

// With two mics, index 2 picks devices[1]; index 3 or any negative index does nothing.
void MicrophoneDrawerState::selectDevice(int index) {
  if (!model() || index < 0) return;
  if (index == 0) {
    model()->audio().selectMicrophone(std::nullopt);
    return;
  }
  const std::vector<MicrophoneDevice>& devices = model()->audio().availableMics();
  if (static_cast<size_t>(index) > devices.size()) return;
  // A copy: the model's change handlers may replace the list it came from.
  const QString id = devices[static_cast<size_t>(index) - 1].uniqueID;
  model()->audio().selectMicrophone(id);
}

// Any of these four signals is announced as changed, which makes views re-read every property of
// this adaptor.
void MicrophoneDrawerState::followModel(AppViewModel& model) {
  follow(model.audio(), {&AudioInputsModel::isMicEnabledChanged, &AudioInputsModel::selectedMicIDChanged,
                         &AudioInputsModel::availableMicsChanged, &AudioInputsModel::recordingMicVolumeChanged});
}
