/*
 * Keeps the live shortcut map, records new shortcuts from key presses and finds which action a
 * press triggers. Loading merges the stored bindings with the defaults. Every user change goes
 * through setBindings and then persist, which writes the whole map and withdraws any storage
 * notice. recordingAction_ marks an action waiting for a key: while it is set, matchedAction
 * answers nothing, and an accepted key, Escape or clearing that action ends the wait. Each setter
 * emits its signal even when the value is unchanged.
 */
#include "model/shortcuts/ShortcutManager.h"

#include "core/Localization.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString storageKey = u"Brivora.customShortcuts.v1"_s;

// Control, Option or Command: a key press with one of them cannot be typing.
constexpr uint64_t typingSafeModifiers = ModifierFlag::control | ModifierFlag::option | ModifierFlag::command;

}  // namespace

ShortcutManager::ShortcutManager(SettingsStore& settings, QObject* parent) : QObject(parent), settings_(settings) {
  // Passing false reads what is stored without writing anything back.
  loadOrResetDefaults(false);
}

ShortcutBindings ShortcutManager::defaultBindings() {
  using enum ShortcutAction;
  constexpr uint64_t option = ModifierFlag::option;
  // Every default uses Option with a different key code, so no two defaults share a combination.
  return {
      {toggleRecord, {15, option, u"R"_s}},        {togglePause, {35, option, u"P"_s}},
      {takeScreenshot, {1, option, u"S"_s}},       {toggleAISoundAuto, {0, option, u"A"_s}},
      {togglePrivacyShield, {11, option, u"B"_s}}, {toggleDrawingPalette, {2, option, u"D"_s}},
  };
}

void ShortcutManager::setBindings(ShortcutBindings bindings) {
  bindings_ = std::move(bindings);
  emit bindingsChanged();
}

void ShortcutManager::setRecordingAction(std::optional<ShortcutAction> action) {
  recordingAction_ = action;
  emit recordingActionChanged();
}

void ShortcutManager::setValidationNotice(std::optional<QString> notice) {
  validationNotice_ = std::move(notice);
  emit validationNoticeChanged();
}

void ShortcutManager::setStorageProblem(std::optional<QString> problem) {
  storageProblem_ = std::move(problem);
  emit storageProblemChanged();
}

void ShortcutManager::loadOrResetDefaults(bool save) {
  if (!save) {
    const auto stored = settings_.data(storageKey);
    const auto decoded = stored ? decodeShortcutBindings(*stored) : std::nullopt;
    if (decoded) {
      ShortcutBindings completed = *decoded;
      // merge moves over only the actions the stored map lacks; for example, a stored map holding
      // only toggleRecord gains the other five defaults and keeps its own toggleRecord.
      completed.merge(defaultBindings());  // adds only the actions still missing
      setBindings(std::move(completed));
      return;
    }
    // Data is stored but cannot be decoded; when nothing is stored at all, the defaults apply
    // without a notice.
    if (stored) {
      // Replacing unreadable data the user may still want back is left to
      // their next change; until then the defaults stand in, visibly.
      qWarning() << "unreadable stored shortcuts under" << storageKey << "- using the defaults";
      setStorageProblem(::tr(u"저장된 단축키 설정을 읽을 수 없어 기본 단축키를 사용합니다. 단축키를 바꾸면 새 설정으로 저장됩니다."_s,
                             u"The saved shortcut settings could not be read, so the default shortcuts are in use. "
                             u"Changing a shortcut saves new settings."_s));
    }
  }
  // Reached when nothing readable was stored, or when a reset was requested.
  setBindings(defaultBindings());
  if (save) {
    // Only an explicit reset writes the defaults right away, replacing whatever was stored.
    persist();
    // Named from the defaults themselves, so the notice lists every shortcut it reset.
    QStringList shown;
    for (const auto& [action, combo] : bindings_) shown << combo.displayString();
    const QString list = shown.join(u", "_s);
    setValidationNotice(::tr(u"모든 단축키가 기본값("_s + list + u")으로 초기화되었습니다."_s,
                             u"All shortcuts have been reset to defaults ("_s + list + u")."_s));
  }
}

void ShortcutManager::persist() {
  settings_.setData(storageKey, encodeShortcutBindings(bindings_));
  // A newly written map replaces the unreadable data, so the notice about it is withdrawn.
  if (storageProblem_) setStorageProblem(std::nullopt);
}

void ShortcutManager::clearBinding(ShortcutAction action) {
  ShortcutBindings remaining = bindings_;
  remaining.erase(action);
  setBindings(std::move(remaining));
  // Clearing the action that is waiting for a key also ends that wait.
  if (recordingAction_ == action) setRecordingAction(std::nullopt);
  persist();
}

bool ShortcutManager::tryAssign(const KeyDownEvent& event, ShortcutAction action) {
  // Escape cancels the recording instead of becoming a shortcut, and it clears any notice; the
  // press counts as handled.
  if (event.keyCode == KeyCombo::escapeKeyCode) {
    setRecordingAction(std::nullopt);
    setValidationNotice(std::nullopt);
    return true;
  }
  // Without Control, Option or Command, only a function key is accepted, so Shift plus a letter is
  // refused. The press is still reported as handled, and recording continues.
  if ((event.modifierFlags & typingSafeModifiers) == 0 && !KeyCombo::isFunctionKey(event.keyCode)) {
    setValidationNotice(::tr(
        u"필기 중 오작동 방지를 위해 F1~F12 기능키를 누르시거나, Alt·Super·Ctrl 키와 함께 눌러주세요!"_s,
        u"Press F1–F12 or hold Alt / Super / Ctrl to avoid accidental triggers while typing!"_s));
    emit alertSoundRequested();
    return true;
  }
  // Only the masked modifier bits are kept, which are the same bits that matches() compares.
  const KeyCombo combo{event.keyCode, event.modifierFlags & ModifierFlag::mask, event.charactersIgnoringModifiers};
  // A combination belongs to one action only, and taking it silently from
  // another would leave that one without a shortcut the user never removed.
  // Same key and modifiers is the same shortcut, whatever character was
  // recorded with it.
  const auto holder = std::ranges::find_if(
      bindings_, [&](const auto& entry) { return entry.first != action && entry.second.matches(event); });
  // The assignment is refused: the map stays unchanged, and the action keeps waiting so the next
  // press can try another key.
  if (holder != bindings_.end()) {
    const QString holderTitle = title(holder->first);
    const QString shown = combo.displayString();
    setValidationNotice(::tr(u"[ "_s + shown + u" ] 는 이미 '"_s + holderTitle +
                                 u"' 단축키입니다. 다른 키를 누르거나 그 단축키를 먼저 비워 주세요."_s,
                             u"[ "_s + shown + u" ] is already the shortcut for '"_s + holderTitle +
                                 u"'. Press another key, or clear that shortcut first."_s));
    emit alertSoundRequested();
    return true;
  }
  ShortcutBindings updated = bindings_;
  // operator[] inserts or overwrites this action's entry; pressing its own current combination
  // again simply stores it again.
  updated[action] = combo;
  setBindings(std::move(updated));
  setRecordingAction(std::nullopt);
  const QString actionTitle = title(action);
  const QString shown = combo.displayString();
  setValidationNotice(::tr(u"'"_s + actionTitle + u"' 단축키가 [ "_s + shown + u" ] 로 설정되었습니다!"_s,
                           u"Shortcut for '"_s + actionTitle + u"' set to [ "_s + shown + u" ]!"_s));
  persist();
  return true;
}

std::optional<ShortcutAction> ShortcutManager::matchedAction(const KeyDownEvent& event) const {
  // While a key is being recorded, no shortcut fires, so the press can be assigned instead.
  if (recordingAction_) return std::nullopt;
  for (const auto& [action, combo] : bindings_) {
    // The first match in action order wins, for example when a stored binding and a merged default
    // share a combination.
    if (combo.matches(event)) return action;
  }
  return std::nullopt;
}

QString ShortcutManager::shortcutLabel(ShortcutAction action) const {
  const auto found = bindings_.find(action);
  // An action with no entry is labelled "None" in the interface language.
  if (found == bindings_.end()) return ::tr(u"미지정"_s, u"None"_s);
  return found->second.displayString();
}
