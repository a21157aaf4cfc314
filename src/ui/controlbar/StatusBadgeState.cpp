/*
 * Turns the app model's session, automation, live, capture-target and audio state into the texts
 * and flags the status badge binds to. Each getter reads the model afresh and falls back to an
 * empty text, false or "none" while no model is set, so nothing is cached between notifications.
 * followModel subscribes to every model signal these getters depend on and raises the shared
 * `changed` for them. The system-audio bars are the one exception: they are followed through
 * followMeters and are the only property notified by metersChanged.
 */
#include "ui/controlbar/StatusBadgeState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/live/LiveModel.h"
#include "model/session/SessionModel.h"
#include "ui/controlbar/AudioInputTexts.h"
#include "ui/controlbar/LiveQualityText.h"
#include "ui/controlbar/VolumeLevel.h"

using namespace Qt::StringLiterals;

namespace {

// Caps how many meter values reach the badge; a model with fewer bars yields fewer values.
constexpr int meterBarsShown = 5;
// The silence countdown appears once more than this many seconds are silent.
constexpr int silentSecondsBeforeCountdown = 4;

// Paused counts as recording here, so the badge keeps its recording content while a recording is
// paused.
bool isRecordingOrPaused(const AppViewModel& model) {
  const RecordingState state = model.session().recordingState();
  return state == RecordingState::recording || state == RecordingState::paused;
}

}  // namespace

// Priority runs recording, then armed sound trigger, then armed schedule; an armed sound trigger
// hides an armed schedule.
QString StatusBadgeState::content() const {
  if (!model()) return u"none"_s;
  if (isRecordingOrPaused(*model())) return u"recording"_s;
  const AutomationModel& automation = model()->automation();
  if (automation.isAISoundAutoArmed()) return u"soundArmed"_s;
  // An armed schedule without a next-status text gives "none", so the badge never shows an empty
  // schedule line.
  if (automation.isScheduleArmed() && automation.nextScheduleStatusText()) return u"scheduleArmed"_s;
  return u"none"_s;
}

bool StatusBadgeState::isPaused() const { return model() && model()->session().recordingState() == RecordingState::paused; }

QString StatusBadgeState::stateLabel() const {
  if (isPaused()) return ::tr(u"일시정지"_s, u"PAUSED"_s);
  // Paused wins over the AI label; only the paused label is translated, and "AI REC" and "REC"
  // read the same in both languages.
  return model() && model()->automation().isCurrentRecordingAITriggered() ? u"AI REC"_s : u"REC"_s;
}

QString StatusBadgeState::elapsedText() const { return model() ? model()->session().formattedElapsed() : QString(); }

bool StatusBadgeState::showsAudioChips() const { return model() && model()->session().isRecordingBarCollapsed(); }

bool StatusBadgeState::systemAudioOn() const { return model() && model()->audio().isSystemAudioEnabled(); }

QList<qreal> StatusBadgeState::systemAudioBars() const {
  if (!model()) return {};
  const std::vector<double>& bars = model()->audio().systemAudioBars();
  // The count is clamped so `begin() + shown` stays in range: 3 bars give 3 values, 8 bars give
  // the first 5.
  const auto shown = std::min<std::ptrdiff_t>(meterBarsShown, static_cast<std::ptrdiff_t>(bars.size()));
  return QList<qreal>(bars.begin(), bars.begin() + shown);
}

bool StatusBadgeState::micOn() const { return model() && model()->audio().isMicEnabled(); }

QString StatusBadgeState::systemAudioText() const { return systemAudioStateText(systemAudioOn()); }

QString StatusBadgeState::micText() const { return micStateText(micOn()); }

bool StatusBadgeState::showsLive() const { return model() && model()->live().isLiveStreaming(); }

bool StatusBadgeState::liveGood() const {
  return model() && model()->live().liveSignalQuality().state == LiveSignalQuality::State::good;
}

QString StatusBadgeState::liveText() const {
  if (!model()) return {};
  const LiveSignalQuality& quality = model()->live().liveSignalQuality();
  // The antenna symbol is always shown, and the quality text always follows it.
  return (isLinkAlive(quality) ? u"📡 LIVE "_s : u"📡 "_s) + liveQualityText(quality);
}

bool StatusBadgeState::showsShield() const { return model() && model()->live().isPrivacyShieldActive(); }
QString StatusBadgeState::shieldText() const { return ::tr(u"🙈 화면가림중"_s, u"🙈 Shield ON"_s); }

bool StatusBadgeState::showsListening() const { return model() && model()->audio().isLectureSpeakerIsolated(); }

QString StatusBadgeState::listeningText() const {
  if (!model()) return {};
  const double volume = model()->audio().lectureListenVolume();
  // A volume of 0.01 reads as muted, while 0.02 gives "🎧 App 2%".
  if (volume <= mutedVolume) return ::tr(u"🎧 앱 무음·녹음중"_s, u"🎧 App Muted"_s);
  const QString percent = volumePercentText(volume);
  return ::tr(u"🎧 앱 소리 "_s + percent, u"🎧 App "_s + percent);
}

bool StatusBadgeState::showsSilence() const {
  // The comparison is strict, so a count of 4 still hides the countdown; recordings started by
  // hand never show it.
  return model() && model()->automation().isCurrentRecordingAITriggered() &&
         model()->automation().aiSilentSeconds() > silentSecondsBeforeCountdown;
}

QString StatusBadgeState::silenceText() const {
  if (!model()) return {};
  // For 7 silent seconds and a 30-second timeout this gives "✨ Silence 7s / 30s"; it does not
  // check showsSilence itself.
  const QString silent = QString::number(model()->automation().aiSilentSeconds());
  const QString timeout = QString::number(model()->automation().aiSilenceTimeoutSeconds());
  return ::tr(u"✨ 무음 "_s + silent + u"초 / "_s + timeout + u"초"_s,
              u"✨ Silence "_s + silent + u"s / "_s + timeout + u"s"_s);
}

QString StatusBadgeState::standbyText() const {
  // Without a model the general wording is chosen.
  const bool pickedWindow =
      model() && model()->captureTarget().recordsPickedWindow();
  if (pickedWindow)
    return ::tr(u"AI 소리 대기 중 (선택한 창 사운드 시작 시 자동 녹화)"_s,
                u"AI Standby (Auto-records when selected window plays audio)"_s);
  return ::tr(u"AI 소리 대기 중 (사운드 시작 시 자동 녹화)"_s, u"AI Standby (Auto-records when audio starts)"_s);
}

QString StatusBadgeState::scheduleText() const {
  // An unarmed schedule has no status text and reads as empty.
  return model() ? model()->automation().nextScheduleStatusText().value_or(QString()) : QString();
}

QString StatusBadgeState::awakeText() const { return ::tr(u"• 절전방지 ON"_s, u"• Awake ON"_s); }

// A getter that starts reading another model property needs that property's signal added here;
// otherwise the badge keeps showing the old value.
void StatusBadgeState::followModel(AppViewModel& model) {
  follow(model.session(), {&SessionModel::recordingStateChanged, &SessionModel::elapsedSecondsChanged,
                 &SessionModel::isRecordingBarCollapsedChanged});
  follow(model.automation(),
         {&AutomationModel::isScheduleArmedChanged, &AutomationModel::nextScheduleStatusTextChanged,
          &AutomationModel::isAISoundAutoArmedChanged, &AutomationModel::isCurrentRecordingAITriggeredChanged,
          &AutomationModel::aiSilentSecondsChanged, &AutomationModel::aiSilenceTimeoutSecondsChanged});
  follow(model.live(), {&LiveModel::isLiveStreamingChanged, &LiveModel::liveSignalQualityChanged,
                        &LiveModel::isPrivacyShieldActiveChanged});
  // These two signals feed standbyText's choice between the picked-window wording and the general
  // wording.
  follow(model.captureTarget(), {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::selectedWindowChanged});
  follow(model.audio(), {&AudioInputsModel::isSystemAudioEnabledChanged, &AudioInputsModel::isMicEnabledChanged,
                         &AudioInputsModel::lectureListenVolumeChanged});
  followMeters(model.audio(), {&AudioInputsModel::systemAudioBarsChanged});
}
