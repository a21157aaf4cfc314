/*
 * Keeps the adaptor's model and connections. setModel drops the old connections, lets the subclass
 * release the old model, follows language changes and the subclass's notifications, then emits
 * both signals.
 */
#include "ui/ModelViewState.h"

#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/shortcuts/ShortcutManager.h"

ModelViewState::ModelViewState(QObject* parent) : QObject(parent) {}

QObject* ModelViewState::modelObject() const { return model_; }

QString ModelViewState::shortcutLabel(ShortcutAction action) const {
  return model_ ? model_->shortcutManager().shortcutLabel(action) : QString();
}

void ModelViewState::setModel(QObject* model) {
  AppViewModel* viewModel = qobject_cast<AppViewModel*>(model);
  // A non-model object becomes null, so setting a second non-model does nothing.
  if (viewModel == model_) return;
  for (const auto& connection : std::as_const(connections_)) disconnect(connection);
  connections_.clear();
  // Runs after the connections are cut but before model_ changes, so leaveModel still sees the old
  // model.
  if (model_) leaveModel(*model_);
  model_ = viewModel;
  if (model_) {
    follow(model_->preferences(), {&PreferencesModel::appLanguageChanged});
    followModel(*model_);
  }
  emit changed();
  emit metersChanged();
}

void ModelViewState::leaveModel(AppViewModel&) {}

void ModelViewState::followShortcuts(AppViewModel& model) {
  follow(model.shortcutManager(), {&ShortcutManager::bindingsChanged});
}
