/*
 * Builds one ShortcutRecorderRow per action when a model is followed and deletes them when it is
 * left, passing each language change on to every row. Reads and commands go straight to the
 * model's shortcut manager and do nothing without a model. The window hook is a single connection:
 * setting a new window or destroying the tab breaks the old one first.
 */
#include "ui/settings/ShortcutsTabState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "ui/settings/ShortcutRecorderRow.h"

#include <QWindow>

using namespace Qt::StringLiterals;

ShortcutsTabState::ShortcutsTabState(QObject* parent) : ModelViewState(parent) {
  connect(this, &ModelViewState::changed, this, &ShortcutsTabState::languageChanged);
  connect(this, &ModelViewState::changed, this, &ShortcutsTabState::noticeChanged);
}

ShortcutsTabState::~ShortcutsTabState() {
  // Without this, closing the window would still end recordings after the tab is destroyed.
  QObject::disconnect(windowHook_);
  // Leaving the tab ends the recording, however the tab was left.
  endListening();
}

// The rows are made for the model's shortcut manager and go with it.
void ShortcutsTabState::followModel(AppViewModel& model) {
  ShortcutManager& manager = model.shortcutManager();
  follow(manager, {&ShortcutManager::validationNoticeChanged}, &ShortcutsTabState::noticeChanged);
  for (ShortcutAction action : allCases(ShortcutAction{})) {
    // The rows are children of the tab, yet leaveModel deletes them itself, so a new model's rows
    // never sit beside the old ones.
    auto* row = new ShortcutRecorderRow(action, manager, this);
    // A language switch reaches the rows only through this link.
    connect(this, &ModelViewState::changed, row, &ShortcutRecorderRow::textsChanged);
    rows_.append(row);
  }
  emit rowsChanged();
}

void ShortcutsTabState::leaveModel(AppViewModel&) {
  qDeleteAll(rows_);
  rows_.clear();
  emit rowsChanged();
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
  // An absent notice and a missing model both read as an empty string.
  return model() ? model()->shortcutManager().validationNotice().value_or(QString()) : QString();
}

void ShortcutsTabState::resetDefaults() {
  if (model()) model()->shortcutManager().loadOrResetDefaults(true);
}

void ShortcutsTabState::endListeningWhenHidden(QWindow* window) {
  QObject::disconnect(windowHook_);
  windowHook_ = {};
  // With no window or no model, the old hook is still broken and nothing replaces it.
  if (window && model()) windowHook_ = endShortcutListeningWhenHidden(*window, model()->shortcutManager());
}

void ShortcutsTabState::endListening() {
  if (model() && model()->shortcutManager().recordingAction()) model()->shortcutManager().setRecordingAction(std::nullopt);
}
