/*
 * Binds one volume card to a level of the AudioInputsModel, reached through the owning adaptor's
 * model and read and written through the member pointers in Level. The card makes no subscriptions
 * of its own and re-emits the owner's `changed`. Without a model, the level reads 0, no chip is
 * selected and writes are dropped.
 */
#include "ui/controlbar/VolumeCardState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/audio/AudioInputsModel.h"
#include "ui/ModelViewState.h"
#include "ui/controlbar/VolumeLevel.h"

using namespace Qt::StringLiterals;

VolumeCardState::VolumeCardState(ModelViewState& owner, Title title, Level level,
                                 std::span<const VolumePreset> presets, MutedValue mutedValue)
    : QObject(&owner),
      owner_(owner),
      title_(std::move(title)),
      level_(level),
      presets_(presets),
      mutedValue_(mutedValue) {
  // The card refreshes only when one of the owner's followed signals fires, so the owner must
  // follow the level this card shows.
  connect(&owner, &ModelViewState::changed, this, &VolumeCardState::changed);
}

AudioInputsModel* VolumeCardState::audio() const {
  // Null when no model is set or the model is not an AppViewModel.
  const auto* model = qobject_cast<AppViewModel*>(owner_.modelObject());
  return model ? &model->audio() : nullptr;
}

QString VolumeCardState::title() const { return ::tr(title_.korean, title_.english); }

double VolumeCardState::level() const {
  const AudioInputsModel* inputs = audio();
  return inputs ? (inputs->*level_.read)() : 0;
}

QVariantList VolumeCardState::chips() const {
  const double current = level();
  QVariantList entries;
  for (const VolumePreset& preset : presets_) {
    entries.append(QVariantMap{{u"title"_s, ::tr(preset.korean, preset.english)},
                               {u"selected"_s, audio() && lightsPreset(preset, current)}});
  }
  return entries;
}

QString VolumeCardState::valueText() const {
  const double current = level();
  // In word mode, 0.005 gives "Mute" and 0.5 gives "50%"; in percentage mode the first gives "1%"
  // (0.5 rounded away from zero).
  if (mutedValue_ == MutedValue::word && current <= mutedVolume) return ::tr(u"무음"_s, u"Mute"_s);
  return volumePercentText(current);
}

void VolumeCardState::setLevel(double level) {
  if (AudioInputsModel* inputs = audio()) (inputs->*level_.write)(level);
}

void VolumeCardState::choosePreset(int index) {
  // An out-of-range index is ignored, leaving the level unchanged.
  if (index < 0 || static_cast<size_t>(index) >= presets_.size()) return;
  setLevel(presets_[static_cast<size_t>(index)].level);
}
