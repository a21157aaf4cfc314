#pragma once

#include "model/shortcuts/ShortcutBindings.h"
#include "platform/input/KeyDownEvent.h"

#include "core/SettingsStore.h"

#include <QObject>
#include <QString>

#include <optional>

// Holds the shortcut of every action, stores it under
// "Brivora.customShortcuts.v1", records a new shortcut from a key press while
// the settings ask for one, and tells the key monitors which action a key
// press triggers. Every write of a published value notifies, also of an
// equal value. Main thread only.
class ShortcutManager : public QObject {
  Q_OBJECT
  Q_PROPERTY(ShortcutBindings bindings READ bindings NOTIFY bindingsChanged)
  Q_PROPERTY(std::optional<ShortcutAction> recordingAction READ recordingAction WRITE setRecordingAction NOTIFY
                 recordingActionChanged)
  Q_PROPERTY(std::optional<QString> validationNotice READ validationNotice WRITE setValidationNotice NOTIFY
                 validationNoticeChanged)
  Q_PROPERTY(std::optional<QString> storageProblem READ storageProblem NOTIFY storageProblemChanged)

 public:
  // Loads the stored shortcuts, completed by the defaults, without writing anything.
  explicit ShortcutManager(SettingsStore& settings, QObject* parent = nullptr);

  // Option with R, P, S, A, B, D.
  static ShortcutBindings defaultBindings();

  const ShortcutBindings& bindings() const { return bindings_; }
  // The action whose shortcut is being recorded; none while nothing is.
  std::optional<ShortcutAction> recordingAction() const { return recordingAction_; }
  void setRecordingAction(std::optional<ShortcutAction> action);
  // The last message for the shortcut settings.
  std::optional<QString> validationNotice() const { return validationNotice_; }
  void setValidationNotice(std::optional<QString> notice);
  // Set while the stored shortcuts could not be read and the defaults stand in
  // for them; the unreadable value stays stored until a shortcut is changed.
  std::optional<QString> storageProblem() const { return storageProblem_; }

  // save false: the stored shortcuts completed by the defaults, nothing written.
  // save true: all defaults, stored and announced.
  void loadOrResetDefaults(bool save);
  void clearBinding(ShortcutAction action);
  // Handles one key press while `action` is being recorded; always true. A
  // combination another action holds is refused, and recording goes on.
  bool tryAssign(const KeyDownEvent& event, ShortcutAction action);
  // The action the key press triggers; none while a shortcut is being recorded.
  std::optional<ShortcutAction> matchedAction(const KeyDownEvent& event) const;
  // The shortcut's display text, or "None" in the current language.
  QString shortcutLabel(ShortcutAction action) const;

 signals:
  void bindingsChanged();
  void recordingActionChanged();
  void validationNoticeChanged();
  void storageProblemChanged();
  // A refused key press: the shell plays the system alert sound.
  void alertSoundRequested();

 private:
  void setBindings(ShortcutBindings bindings);
  void setStorageProblem(std::optional<QString> problem);
  void persist();

  SettingsStore& settings_;
  ShortcutBindings bindings_;
  std::optional<ShortcutAction> recordingAction_;
  std::optional<QString> validationNotice_;
  std::optional<QString> storageProblem_;
};
