/*
 * Backs the volume mixer window with three VolumeCardState children, each bound to a getter and
 * setter of AudioInputsModel along with a top value and a preset list, plus the texts, meter bars
 * and statuses read from the model. Texts come through ::tr in a Korean and an English form.
 * followModel connects the capture-target and audio notifications to `changed` and the meter
 * notification to `metersChanged`, so the view rereads only what moved.
 */
#include "ui/AudioMixerWindowState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "ui/controlbar/VolumeLevel.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// meterBars passes at most this many bars; a model with fewer passes all it has.
constexpr qsizetype meterBarCount = 8;

// Each preset holds a Korean label, an English label, a level and, for some, a rule. The recording
// presets reach 2.0, as the recording card's third value does.
const std::array recordingPresets = {
    VolumePreset{u"기본 100%"_s, u"Default 100%"_s, 1.0},
    VolumePreset{u"130%"_s, u"130%"_s, 1.3},
    VolumePreset{u"160%"_s, u"160%"_s, 1.6},
    VolumePreset{u"최대 200%"_s, u"Max 200%"_s, 2.0},
};

const std::array listeningPresets = {
    VolumePreset{u"앱 무음 (0%)"_s, u"Mute App (0%)"_s, 0.0, PresetRule::muted},
    VolumePreset{u"15%"_s, u"15%"_s, 0.15},
    VolumePreset{u"40%"_s, u"40%"_s, 0.4},
    VolumePreset{u"100%"_s, u"100%"_s, 1.0, PresetRule::full},
};

const std::array speakerPresets = {
    VolumePreset{u"무음 0%"_s, u"Mute 0%"_s, 0.0, PresetRule::muted},
    VolumePreset{u"20%"_s, u"20%"_s, 0.2},
    VolumePreset{u"50%"_s, u"50%"_s, 0.5},
};

// A muted level is named rather than shown as a percentage.
QString levelText(double level, const QString& mutedKo, const QString& mutedEn) {
  // For a level of 0.0 this gives the named muted text; any level above mutedVolume goes to
  // volumePercentText.
  return level <= mutedVolume ? ::tr(mutedKo, mutedEn) : volumePercentText(level);
}

}  // namespace

// Each card takes this object as its owner, a Korean and English title, and the model's getter and
// setter with a third value: 2.0 for recording, where the title promises up to 200%, and 1.0 for
// the other two.
AudioMixerWindowState::AudioMixerWindowState(QObject* parent)
    : ModelViewState(parent),
      recording_(new VolumeCardState(
          *this,
          {u"1. 녹화 음량 (영상 파일에 저장될 소리 · 최대 200% 증폭)"_s,
           u"1. Rec Volume (Saved Video Audio · Up to 200% Boost)"_s},
          {&AudioInputsModel::recordingSystemVolume, &AudioInputsModel::setRecordingSystemVolume, 2.0}, recordingPresets)),
      listening_(new VolumeCardState(
          *this,
          {u"2. 창 청취음 (선택한 창 소리만 내 스피커에서 줄이기/무음)"_s,
           u"2. App Listen (Mute/Lower Only the Selected Window)"_s},
          {&AudioInputsModel::lectureListenVolume, &AudioInputsModel::setLectureListenVolume, 1.0}, listeningPresets)),
      // The speaker is never assigned: its setter also sets the output device.
      speaker_(new VolumeCardState(
          *this, {u"3. 스피커 (기본 출력 장치 전체 음량 조절)"_s, u"3. Speaker (Default Output Volume)"_s},
          {&AudioInputsModel::speakerVolume, &AudioInputsModel::setSpeakerVolume, 1.0}, speakerPresets)) {}

QString AudioMixerWindowState::title() const {
  return ::tr(u"음량 믹서 (녹화 음량 · 창 청취음 · 스피커)"_s,
              u"Volume Mixer (Rec Volume · App Listen · Speaker)"_s);
}

QString AudioMixerWindowState::subtitle() const {
  return ::tr(u"선택한 창 소리만 내 스피커에서 줄이거나 끄면서도, 영상 파일에는 크게 녹음합니다."_s,
              u"Mute or lower the recorded app in your speakers while recording crystal-clear full audio."_s);
}

QString AudioMixerWindowState::meterCaption() const { return ::tr(u"녹음 입력 파형"_s, u"Rec Input"_s); }

// False while no model is set.
bool AudioMixerWindowState::systemAudioOn() const { return model() && model()->audio().isSystemAudioEnabled(); }

QList<qreal> AudioMixerWindowState::meterBars() const {
  if (!model()) return {};
  const std::vector<double>& bars = model()->audio().systemAudioBars();
  // With 12 bars in the model the first 8 are passed; with 5, all 5; with none, an empty list.
  return QList<qreal>(bars.begin(), bars.begin() + std::min(meterBarCount, static_cast<qsizetype>(bars.size())));
}

QString AudioMixerWindowState::presetsCaption() const { return ::tr(u"빠른 선택:"_s, u"Presets:"_s); }

bool AudioMixerWindowState::listensToWindow() const {
  // False without a model, as well as when the capture target does not record a picked window.
  return model() && model()->captureTarget().recordsPickedWindow();
}

QString AudioMixerWindowState::listeningStatus() const {
  return levelText(listening_->level(), u"앱 무음 (0%)"_s, u"App Muted (0%)"_s);
}

bool AudioMixerWindowState::listeningInFull() const {
  // True exactly where the last listening preset, the 100% one, would light for the current level.
  return lightsPreset(listeningPresets.back(), listening_->level());
}

QString AudioMixerWindowState::targetAppText() const {
  // selectedWindow() is dereferenced only when listensToWindow holds, so recordsPickedWindow must
  // imply a selected window. Otherwise the label ends with nothing after the colon.
  const QString appName = listensToWindow() ? model()->captureTarget().selectedWindow()->appName : QString();
  return ::tr(u"대상 앱: "_s, u"Target App: "_s) + appName;
}

QString AudioMixerWindowState::otherAppsNote() const {
  return ::tr(u"(다른 앱의 유튜브·음악 소리는 평소처럼 그대로 들립니다)"_s,
              u"(Other apps continue playing normally)"_s);
}

QString AudioMixerWindowState::noticeTitle() const {
  return ::tr(u"창 선택 모드에서 작동합니다"_s, u"Available in Window Mode"_s);
}

QString AudioMixerWindowState::noticeText() const {
  return ::tr(u"[창 선택]으로 녹화할 창(Zoom, Chrome 등)을 고르면 그 앱 소리만 내 스피커에서 끌 수 있습니다."_s,
              u"Select a window in [Window] mode to mute or lower only that app in your speakers."_s);
}

QString AudioMixerWindowState::pickWindowText() const { return ::tr(u"창 선택하기"_s, u"Pick Window"_s); }

QString AudioMixerWindowState::speakerStatus() const {
  return levelText(speaker_->level(), u"무음 (0%)"_s, u"Muted (0%)"_s);
}

void AudioMixerWindowState::pickWindow() {
  // Does nothing without a model.
  if (model()) model()->captureTarget().beginWindowPicking();
}

void AudioMixerWindowState::refreshSpeakerVolume() {
  if (model()) model()->audio().refreshSpeakerVolume();
}

// The capture-target signals feed listensToWindow and targetAppText, and the volume signals feed
// the cards and statuses. The bars go to metersChanged so that their frequent updates do not make
// every text be read again.
void AudioMixerWindowState::followModel(AppViewModel& model) {
  follow(model.captureTarget(), {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::selectedWindowChanged});
  follow(model.audio(), {&AudioInputsModel::isSystemAudioEnabledChanged, &AudioInputsModel::recordingSystemVolumeChanged,
                         &AudioInputsModel::lectureListenVolumeChanged, &AudioInputsModel::speakerVolumeChanged});
  followMeters(model.audio(), {&AudioInputsModel::systemAudioBarsChanged});
}
