/*
 * Keeps the model an adaptor reads and rebuilds that adaptor's connections whenever a different
 * model is set.
 */
#include "ui/settings/SettingsViewState.h"

#include "model/AppViewModel.h"

SettingsViewState::SettingsViewState(QObject* parent) : QObject(parent) {}

QObject* SettingsViewState::modelObject() const { return model_; }

void SettingsViewState::setModel(QObject* model) {
  AppViewModel* viewModel = qobject_cast<AppViewModel*>(model);
  if (viewModel == model_) return;
  // Deleting the old context object ends every link that watch made with it.
  delete links_;
  links_ = nullptr;
  model_ = viewModel;
  if (model_) {
    links_ = new QObject(this);
    watch(*model_, *links_);
  }
  emit modelChanged();
}
