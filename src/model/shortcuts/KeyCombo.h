#pragma once

#include "platform/input/KeyDownEvent.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

// One recorded key combination: the physical key, the modifiers and the
// character the key gave, kept only to name keys without a name of their own.
struct KeyCombo {
  uint16_t keyCode = 0;
  uint64_t modifierRawValue = 0;
  QString keyCharacter;

  static constexpr uint16_t escapeKeyCode = 53;

  uint64_t modifiers() const { return modifierRawValue & ModifierFlag::mask; }
  // The text every view shows for the combination, e.g. Ctrl+Alt+Shift+Super+A.
  QString displayString() const;
  static QString readableKeyName(uint16_t keyCode, const QString& fallbackChar);
  // F1 to F20.
  static bool isFunctionKey(uint16_t keyCode);
  // Same key and same four modifiers; the character plays no part.
  bool matches(const KeyDownEvent& event) const;

  // Compact JSON with the members in the order keyCode, modifierRawValue, keyCharacter.
  QByteArray encoded() const;
  // All three members are required with their types; extra members are ignored.
  static std::optional<KeyCombo> fromJson(const QJsonObject& object);

  bool operator==(const KeyCombo&) const = default;
};
