#pragma once

#include "core/StringEnum.h"

#include <QString>

#include <array>

// The actions a global keyboard shortcut can trigger, in the order the
// settings list them.
enum class ShortcutAction {
  toggleRecord,
  togglePause,
  takeScreenshot,
  toggleAISoundAuto,
  togglePrivacyShield,
  toggleDrawingPalette,
};
constexpr std::array<ShortcutAction, 6> allCases(ShortcutAction) {
  using enum ShortcutAction;
  return {toggleRecord, togglePause, takeScreenshot, toggleAISoundAuto, togglePrivacyShield, toggleDrawingPalette};
}
// The case name; also the action's id and its member name in the stored map.
QString rawValue(ShortcutAction action);
// Both read the current interface language on every call.
QString title(ShortcutAction action);
QString descriptionText(ShortcutAction action);
