/*
 * Presents the AI sound trigger and recording settings of the automation and preference models to
 * the settings tab, and writes the user's choices back. The silence and hold pickers map between a
 * stored number and a fixed option table: the index is looked up by value, and a choice writes
 * that option's value. Each model signal is re-announced through its own notify signal, so one
 * change refreshes only the properties that depend on it. Without a model, getters return defaults
 * and setters do nothing.
 */
#include "ui/settings/RecordingAITabState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"
#include "model/preferences/PreferencesModel.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// value is in seconds for both tables. The two texts are UTF-16 literals, turned into QString only
// when titles are built.
struct Option {
  double value;
  const char16_t* ko;
  const char16_t* en;
};

// All silence values are whole seconds, which chooseSilence relies on when it casts to int.
const std::array silenceChoices = {
    Option{30, u"30초 동안 소리 없으면 중지", u"Stop after 30s of silence"},
    Option{60, u"1분(60초) 동안 소리 없으면 중지 (기본)", u"Stop after 1 min (60s) — Default"},
    Option{120, u"2분 동안 소리 없으면 중지", u"Stop after 2 mins"},
    Option{180, u"3분 동안 소리 없으면 중지", u"Stop after 3 mins"},
    Option{300, u"5분 동안 소리 없으면 중지", u"Stop after 5 mins"},
};

// Hold values are fractional seconds and are stored as doubles without rounding.
const std::array holdChoices = {
    Option{0.5, u"즉시 반응 (0.5초)", u"Fast (0.5s)"},
    Option{1.5, u"표준 필터 (1.5초 권장)", u"Standard (1.5s Recommended)"},
    Option{3.0, u"신중하게 시작 (3.0초)", u"Strict (3.0s)"},
};

// Bounds of the sensitivity slider. setThreshold clamps to them, and threshold falls back to the
// lowest one without a model.
constexpr double lowestSoundThreshold = 0.015;
constexpr double highestSoundThreshold = 0.12;

template <size_t N>
QStringList titles(const std::array<Option, N>& options) {
  QStringList result;
  for (const Option& option : options) result << ::tr(QString::fromUtf16(option.ko), QString::fromUtf16(option.en));
  return result;
}

// The stored value's option, or -1 when it is none of them.
template <size_t N>
int indexOf(const std::array<Option, N>& options, double value) {
  // Compares with a 1e-9 tolerance rather than ==: a stored 1.5 matches the second hold option,
  // while 1.4 gives -1.
  const auto found = std::ranges::find_if(options, [&](const Option& option) {
    return std::abs(option.value - value) < 1e-9;
  });
  return found == options.end() ? -1 : static_cast<int>(found - options.begin());
}

template <size_t N>
bool valid(const std::array<Option, N>& options, int index) {
  return index >= 0 && index < static_cast<int>(options.size());
}

}  // namespace

// changed fans out to all seven notify signals, so a general refresh reaches every property. The
// specific signals are also raised one by one through followModel.
RecordingAITabState::RecordingAITabState(QObject* parent) : ModelViewState(parent) {
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::languageChanged);
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::armedChanged);
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::silenceChanged);
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::holdChanged);
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::thresholdChanged);
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::fpsChanged);
  connect(this, &ModelViewState::changed, this, &RecordingAITabState::useHEVCChanged);
}

// Each model signal maps to exactly one notify signal: moving the threshold slider, for example,
// re-reads threshold alone and not the texts or pickers.
void RecordingAITabState::followModel(AppViewModel& model) {
  AutomationModel& automation = model.automation();
  follow(automation, {&AutomationModel::isAISoundAutoArmedChanged}, &RecordingAITabState::armedChanged);
  follow(automation, {&AutomationModel::aiSilenceTimeoutSecondsChanged}, &RecordingAITabState::silenceChanged);
  follow(automation, {&AutomationModel::aiTriggerHoldSecondsChanged}, &RecordingAITabState::holdChanged);
  follow(automation, {&AutomationModel::aiSoundThresholdChanged}, &RecordingAITabState::thresholdChanged);
  follow(model.preferences(), {&PreferencesModel::fpsChanged}, &RecordingAITabState::fpsChanged);
  follow(model.preferences(), {&PreferencesModel::useHEVCChanged}, &RecordingAITabState::useHEVCChanged);
}

// The whole map is rebuilt on each read; QML re-reads it when languageChanged fires. Keys stay
// fixed whatever the language.
QVariantMap RecordingAITabState::texts() const {
  return {
      {u"triggerTitle"_s, ::tr(u"AI 사운드 감지 자동 녹화 설정"_s, u"AI Sound-Triggered Auto Recording"_s)},
      {u"triggerDescription"_s,
       ::tr(u"선택한 창(또는 화면)에서 소리가 시작되면 자동으로 녹화하고, 설정한 시간 동안 소리가 없으면 쉬는 시간으로 "
            u"판단해 자동 저장 후 다음 소리를 기다립니다."_s,
            u"Automatically starts recording when audio is detected and saves the clip when silence lasts for the "
            u"duration below."_s)},
      {u"silenceCaption"_s, ::tr(u"자동 저장 무음 기준 시간"_s, u"Auto-Stop Silence Duration"_s)},
      {u"holdCaption"_s, ::tr(u"짧은 알림음 무시 필터 (연속 소리 확인)"_s, u"Short Notification Sound Filter"_s)},
      {u"holdDescription"_s,
       ::tr(u"메신저 알림음 같은 짧은 소리에 녹화가 켜지지 않도록 연속된 소리만 인식합니다."_s,
            u"Ignores brief notification chimes so only continuous speech/audio starts recording."_s)},
      {u"sensitivityCaption"_s, ::tr(u"소리 감지 민감도"_s, u"Trigger Sensitivity"_s)},
      {u"sensitive"_s, ::tr(u"민감(작은 소리도 인식)"_s, u"High (Quiet sounds)"_s)},
      {u"insensitive"_s, ::tr(u"둔감"_s, u"Low"_s)},
      {u"videoTitle"_s, ::tr(u"영상 프레임 및 압축 화질"_s, u"Video Frame Rate & Compression"_s)},
      {u"fpsCaption"_s, ::tr(u"초당 프레임 수 (FPS)"_s, u"Frame Rate (FPS)"_s)},
      {u"fps30"_s, ::tr(u"30 FPS · 강의·회의 권장(용량 절약)"_s, u"30 FPS · Lectures & Docs (Compact)"_s)},
      {u"fps60"_s, ::tr(u"60 FPS · 부드러운 영상"_s, u"60 FPS · Smooth Motion"_s)},
      {u"hevc"_s, ::tr(u"고효율 압축(HEVC / H.265) 사용 — 선명도는 유지하고 파일 용량 절반 절약"_s,
                       u"Use High-Efficiency Coding (HEVC / H.265) — Half file size with crisp quality"_s)},
      // HEVC is encoded by x265 on the processor here, with no hardware help:
      // on two cores it falls behind a 1080p screen.
      {u"hevcHint"_s,
       ::tr(u"HEVC는 소프트웨어(x265)로 인코딩해 H.264보다 CPU를 훨씬 많이 씁니다. 코어가 2개뿐인 컴퓨터는 "
            u"1080p 화면을 초당 30프레임으로 따라가지 못해 프레임이 빠지며, 빠진 수는 저장 알림에 표시됩니다."_s,
            u"HEVC is encoded in software (x265) and needs much more CPU than H.264. With only two cores it "
            u"cannot keep up with a 1080p screen at 30 fps and drops frames; the saved message says how many."_s)},
      {u"terms"_s, ::tr(u"이용약관 및 저작권 준수 안내 보기"_s, u"View Terms of Use & Copyright Notice"_s)},
  };
}

bool RecordingAITabState::armed() const { return model() && model()->automation().isAISoundAutoArmed(); }

QString RecordingAITabState::armedText() const {
  return armed() ? ::tr(u"AI 감지 켜짐"_s, u"AI Armed"_s) : ::tr(u"AI 감지 꺼짐"_s, u"AI Off"_s);
}

QStringList RecordingAITabState::silenceOptions() const { return titles(silenceChoices); }

// -1 without a model or for a stored timeout no option holds, such as 90 seconds; the stored value
// is left untouched.
int RecordingAITabState::silenceIndex() const {
  return model() ? indexOf(silenceChoices, model()->automation().aiSilenceTimeoutSeconds()) : -1;
}

QStringList RecordingAITabState::holdOptions() const { return titles(holdChoices); }

int RecordingAITabState::holdIndex() const {
  return model() ? indexOf(holdChoices, model()->automation().aiTriggerHoldSeconds()) : -1;
}

// Without a model the slider rests at its lowest end.
double RecordingAITabState::threshold() const {
  return model() ? model()->automation().aiSoundThreshold() : lowestSoundThreshold;
}
double RecordingAITabState::lowestThreshold() const { return lowestSoundThreshold; }
double RecordingAITabState::highestThreshold() const { return highestSoundThreshold; }
// 0 without a model, which matches neither the 30 nor the 60 frame-rate choice.
int RecordingAITabState::fps() const { return model() ? model()->preferences().fps() : 0; }
bool RecordingAITabState::useHEVC() const { return model() && model()->preferences().useHEVC(); }

void RecordingAITabState::setArmed(bool armed) {
  if (model()) model()->automation().setIsAISoundAutoArmed(armed);
}

void RecordingAITabState::chooseSilence(int index) {
  if (model() && valid(silenceChoices, index)) {
    // The cast is exact because every silence option is a whole number; index 1 stores 60.
    const auto seconds = static_cast<int>(silenceChoices[static_cast<size_t>(index)].value);
    model()->automation().setAiSilenceTimeoutSeconds(seconds);
  }
}

void RecordingAITabState::chooseHold(int index) {
  if (model() && valid(holdChoices, index))
    model()->automation().setAiTriggerHoldSeconds(holdChoices[static_cast<size_t>(index)].value);
}

void RecordingAITabState::setThreshold(double threshold) {
  if (!model()) return;
  // Values outside the slider's range are pulled in: 0.2 becomes 0.12 and 0.001 becomes 0.015.
  model()->automation().setAiSoundThreshold(std::clamp(threshold, lowestSoundThreshold, highestSoundThreshold));
}

void RecordingAITabState::chooseFps(int fps) {
  // The frame rate is passed on without checking it against the 30 and 60 choices.
  if (model()) model()->preferences().setFps(fps);
}

void RecordingAITabState::setUseHEVC(bool use) {
  if (model()) model()->preferences().setUseHEVC(use);
}

void RecordingAITabState::openTerms() {
  if (model()) model()->openLegalTermsWindow();
}
