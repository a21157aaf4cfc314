#include "ui/settings/ShortcutsTabState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "ui/settings/ShortcutRecorderRow.h"

#include <QWindow>

using namespace Qt::StringLiterals;

ShortcutsTabState::ShortcutsTabState(QObject* parent) : QObject(parent) {}

ShortcutsTabState::~ShortcutsTabState() {
  QObject::disconnect(windowHook_);
  // Leaving the tab ends the recording, however the tab was left.
  endListening();
}

QObject* ShortcutsTabState::modelObject() const { return model_; }

void ShortcutsTabState::setModel(QObject* model) {
  AppViewModel* viewModel = qobject_cast<AppViewModel*>(model);
  if (viewModel == model_) return;
  if (model_) {
    disconnect(model_, nullptr, this, nullptr);
    disconnect(&model_->preferences(), nullptr, this, nullptr);
    disconnect(&model_->shortcutManager(), nullptr, this, nullptr);
  }
  qDeleteAll(rows_);
  rows_.clear();
  model_ = viewModel;
  if (model_) {
    ShortcutManager& manager = model_->shortcutManager();
    connect(&model_->preferences(), &PreferencesModel::appLanguageChanged, this, &ShortcutsTabState::languageChanged);
    connect(&manager, &ShortcutManager::validationNoticeChanged, this, &ShortcutsTabState::noticeChanged);
    for (ShortcutAction action : allCases(ShortcutAction{})) {
      auto* row = new ShortcutRecorderRow(action, manager, this);
      connect(&model_->preferences(), &PreferencesModel::appLanguageChanged, row, &ShortcutRecorderRow::textsChanged);
      rows_.append(row);
    }
  }
  emit modelChanged();
  emit languageChanged();
  emit noticeChanged();
}

QVariantMap ShortcutsTabState::texts() const {
  return {
      {u"title"_s, ::tr(u"단축키 내 맘대로 설정"_s, u"Custom Keyboard Shortcuts"_s)},
      {u"instruction"_s,
       ::tr(u"오른쪽 버튼을 클릭한 뒤 원하는 키(예: F9, F10, Alt+R, Ctrl+Shift+R 등)를 그대로 누르세요."_s,
            u"Click a shortcut button on the right, then press your preferred key combo (e.g., F9, F10, Alt+R, "
            u"Ctrl+Shift+R)."_s)},
      {u"reset"_s, ::tr(u"기본값 초기화"_s, u"Reset Defaults"_s)},
      {u"tip"_s, ::tr(u"팁: 기존 윈도우 녹화 프로그램에서 F2, F3 같은 기능키를 쓰셨다면 F1~F12 키도 단독으로 바로 "
                      u"등록하실 수 있습니다."_s,
                      u"Tip: Function keys F1–F12 can be assigned standalone without modifier keys."_s)},
      {u"listening"_s, ::tr(u"원하는 키 입력… (ESC 취소)"_s, u"Press keys… (ESC cancel)"_s)},
      {u"edit"_s, ::tr(u"변경"_s, u"Edit"_s)},
      {u"unset"_s, ::tr(u"클릭하여 지정"_s, u"Click to set"_s)},
      {u"clear"_s, ::tr(u"이 단축키 비우기"_s, u"Clear shortcut"_s)},
  };
}

QString ShortcutsTabState::notice() const {
  return model_ ? model_->shortcutManager().validationNotice().value_or(QString()) : QString();
}

void ShortcutsTabState::resetDefaults() {
  if (model_) model_->shortcutManager().loadOrResetDefaults(true);
}

void ShortcutsTabState::endListeningWhenHidden(QWindow* window) {
  QObject::disconnect(windowHook_);
  windowHook_ = {};
  if (window && model_) windowHook_ = endShortcutListeningWhenHidden(*window, model_->shortcutManager());
}

void ShortcutsTabState::endListening() {
  if (model_ && model_->shortcutManager().recordingAction()) model_->shortcutManager().setRecordingAction(std::nullopt);
}
