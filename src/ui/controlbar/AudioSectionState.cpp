/*
 * Backs the control bar's audio section. It provides three buttons, for system audio, the mixer
 * and the microphone, each with its on or open state, label and help text, plus the two level
 * meters, and it passes each press on to the model. The meters change on metersChanged while every
 * other property uses changed, and followModel and followMeters keep these two groups of signals
 * apart.
 */
#include "ui/controlbar/AudioSectionState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/session/SessionModel.h"
#include "ui/controlbar/AudioInputTexts.h"
#include "ui/controlbar/VolumeLevel.h"

using namespace Qt::StringLiterals;

namespace {

// Copies the model's levels into a QList<qreal> that QML can read as a list. An empty vector gives
// an empty list.
QList<qreal> bars(const std::vector<double>& values) { return QList<qreal>(values.begin(), values.end()); }

}  // namespace

bool AudioSectionState::systemAudioOn() const { return model() && model()->audio().isSystemAudioEnabled(); }

QList<qreal> AudioSectionState::systemAudioBars() const {
  // Without a model the meters are empty lists, and the same holds for micBars.
  return model() ? bars(model()->audio().systemAudioBars()) : QList<qreal>();
}

// The label comes from the shared on and off texts, so the bar and the status badge say the same
// thing.
QString AudioSectionState::systemAudioText() const { return systemAudioStateText(systemAudioOn()); }

QString AudioSectionState::systemAudioHelp() const {
  return ::tr(u"클릭하여 컴퓨터 내부 소리 녹음 켜기/끄기"_s, u"Click to toggle system audio recording ON/OFF"_s);
}

bool AudioSectionState::mixerOpen() const {
  // The mixer and the microphone drawer are both read from the session's one active drawer, so at
  // most one of the two shows as open.
  return model() && model()->session().activeDrawer() == ControlDrawerMode::audioMixer;
}

bool AudioSectionState::mixerIsolated() const { return model() && model()->audio().isLectureSpeakerIsolated(); }

QString AudioSectionState::mixerCaption() const {
  // The caption has three cases. When the application is not isolated, it is the plain mixer
  // label. When the listening volume is at or below mutedVolume, it says the application is muted.
  // Otherwise it is the application label followed by volumePercentText of that volume.
  if (!mixerIsolated()) return ::tr(u"음량 믹서"_s, u"Mixer"_s);
  const double volume = model()->audio().lectureListenVolume();
  if (volume <= mutedVolume) return ::tr(u"앱 무음"_s, u"App Muted"_s);
  const QString percent = volumePercentText(volume);
  return ::tr(u"앱 소리 "_s + percent, u"App "_s + percent);
}

QString AudioSectionState::mixerHelp() const {
  return ::tr(u"클릭하면 하단에 2단 음량 믹서(녹화 음량 · 창 청취음 · 스피커) 슬라이더가 펼쳐집니다"_s,
              u"Open 2nd-tier Volume Mixer (Rec Volume · App Listen · Speaker)"_s);
}

bool AudioSectionState::micOn() const { return model() && model()->audio().isMicEnabled(); }

QList<qreal> AudioSectionState::micBars() const { return model() ? bars(model()->audio().micAudioBars()) : QList<qreal>(); }

QString AudioSectionState::micText() const { return micStateText(micOn()); }

bool AudioSectionState::micDrawerOpen() const {
  return model() && model()->session().activeDrawer() == ControlDrawerMode::microphone;
}

QString AudioSectionState::micHelp() const {
  return ::tr(u"클릭하면 하단에 마이크 2단 메뉴(켜기/끄기 · 마이크 장치 선택 · 마이크 음량 슬라이더)가 열립니다"_s,
              u"Open 2nd-tier Microphone bar (ON/OFF · Input Device · Mic Volume)"_s);
}

void AudioSectionState::toggleSystemAudio() {
  if (model()) model()->audio().toggleSystemAudio();
}

void AudioSectionState::toggleMixer() {
  // The mixer opens through the application model, not through the audio model.
  if (model()) model()->toggleAudioMixerWindow();
}

void AudioSectionState::toggleMicrophoneDrawer() {
  if (model()) model()->toggleMicrophoneDrawer();
}

void AudioSectionState::followModel(AppViewModel& model) {
  // activeDrawerChanged covers both mixerOpen and micDrawerOpen.
  follow(model.session(), {&SessionModel::activeDrawerChanged});
  follow(model.captureTarget(), {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::selectedWindowChanged});
  // lectureListenVolumeChanged is followed because mixerCaption shows that volume.
  follow(model.audio(), {&AudioInputsModel::isSystemAudioEnabledChanged, &AudioInputsModel::isMicEnabledChanged,
                         &AudioInputsModel::lectureListenVolumeChanged});
  // The meter signals go to followMeters, which keeps them separate from the signals followed
  // above.
  followMeters(model.audio(), {&AudioInputsModel::systemAudioBarsChanged, &AudioInputsModel::micAudioBarsChanged});
}
