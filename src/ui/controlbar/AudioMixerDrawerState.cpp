/*
 * Backs the volume mixer drawer with three volume cards. The recording gain, the listening level
 * and the speaker volume each bind a getter and setter of the audio model to a title and a preset
 * list. It also provides the window-isolation texts, and an action that switches capture to window
 * mode. followModel lists every model signal that any of these values reads.
 */
#include "ui/controlbar/AudioMixerDrawerState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/session/SessionModel.h"
#include "ui/controlbar/VolumeLevel.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Shared as the first preset of both the listening and the speaker lists, so both cards offer the
// same mute entry.
const VolumePreset mutePreset{u"무음"_s, u"Mute"_s, 0.0, PresetRule::muted};

// The listening presets run from mute through 15% to 100%.
const std::array listeningPresets = {
    mutePreset,
    VolumePreset{u"15%"_s, u"15%"_s, 0.15},
    VolumePreset{u"100%"_s, u"100%"_s, 1.0, PresetRule::full},
};

// The speaker presets stop at 50% and have no full preset.
const std::array speakerPresets = {
    mutePreset,
    VolumePreset{u"20%"_s, u"20%"_s, 0.2},
    VolumePreset{u"50%"_s, u"50%"_s, 0.5},
};

}  // namespace

// The recording card alone uses gainPresets and has 2.0 as its third value, where the other two
// cards have 1.0. The listening card alone shows its muted value as a word.
AudioMixerDrawerState::AudioMixerDrawerState(QObject* parent)
    : ModelViewState(parent),
      recording_(new VolumeCardState(
          *this, {u"녹화 음량"_s, u"Rec Volume"_s},
          {&AudioInputsModel::recordingSystemVolume, &AudioInputsModel::setRecordingSystemVolume, 2.0}, gainPresets())),
      listening_(new VolumeCardState(
          *this, {u"창 청취음"_s, u"App Listen"_s},
          {&AudioInputsModel::lectureListenVolume, &AudioInputsModel::setLectureListenVolume, 1.0}, listeningPresets,
          VolumeCardState::MutedValue::word)),
      // The speaker is never assigned: its setter also sets the output device.
      speaker_(new VolumeCardState(
          *this, {u"스피커"_s, u"Speaker"_s},
          {&AudioInputsModel::speakerVolume, &AudioInputsModel::setSpeakerVolume, 1.0}, speakerPresets)) {}

bool AudioMixerDrawerState::listensToWindow() const {
  return model() && model()->captureTarget().recordsPickedWindow();
}

QString AudioMixerDrawerState::windowBadge() const {
  // selectedWindow is dereferenced only when listensToWindow holds, which requires a picked
  // window. Otherwise the badge is empty.
  return listensToWindow() ? model()->captureTarget().selectedWindow()->shortAppBadge() : QString();
}

QString AudioMixerDrawerState::isolationTitle() const { return ::tr(u"창 청취음 분리"_s, u"App Audio Isolation"_s); }

bool AudioMixerDrawerState::offersWindowPick() const {
  // Idle is the only state that offers picking. Any other recording state hides it.
  return model() && model()->session().recordingState() == RecordingState::idle;
}

QString AudioMixerDrawerState::pickWindowText() const { return ::tr(u"창 선택으로 전환"_s, u"Pick Window"_s); }

QString AudioMixerDrawerState::isolationHint() const {
  return ::tr(u"전체·영역 모드에선 우측 '스피커'를 줄이세요 (녹화 음량은 유지됨)"_s,
              u"In Area/Full mode, lower 'Speaker' on the right (Rec Volume stays 100%)"_s);
}

QString AudioMixerDrawerState::speakerSymbol() const {
  // A level at or below mutedVolume, for example 0.0 from the mute preset, shows the slashed
  // speaker symbol.
  return speaker_->level() <= mutedVolume ? u"speaker.slash.fill"_s : u"hifispeaker.fill"_s;
}

void AudioMixerDrawerState::pickWindow() {
  // Changes only the capture mode. The window itself is picked afterwards, and the changes come
  // back through targetModeChanged and selectedWindowChanged.
  if (model()) model()->captureTarget().selectMode(CaptureTargetMode::window);
}

void AudioMixerDrawerState::followModel(AppViewModel& model) {
  // The target mode and the selected window feed listensToWindow and windowBadge, and the
  // recording state feeds offersWindowPick.
  follow(model.captureTarget(), {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::selectedWindowChanged});
  follow(model.session(), {&SessionModel::recordingStateChanged});
  // The three volume signals keep the cards and speakerSymbol current.
  follow(model.audio(), {&AudioInputsModel::recordingSystemVolumeChanged, &AudioInputsModel::lectureListenVolumeChanged,
                         &AudioInputsModel::speakerVolumeChanged});
}
