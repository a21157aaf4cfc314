/*
 * Turns a Qt key press on one of our windows into the KeyDownEvent the shortcut monitors compare.
 * Qt modifiers become modifier flags, and the X key code becomes a virtual key code. Repeat state
 * and time are copied so the shortcuts can skip repeats and match this press to the global
 * monitor's copy.
 */
#include "app/shortcuts/QtKeyDownEvent.h"

#include "platform/input/GlobalKeyMonitor.h"
#include "platform/input/x11/KeyCodeTranslation.h"

#include <QKeyEvent>

uint64_t modifierFlagsFrom(Qt::KeyboardModifiers modifiers) {
  uint64_t flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= ModifierFlag::shift;
  if (modifiers & Qt::ControlModifier) flags |= ModifierFlag::control;
  if (modifiers & Qt::AltModifier) flags |= ModifierFlag::option;
  if (modifiers & Qt::MetaModifier) flags |= ModifierFlag::command;
  return flags;
}

std::optional<KeyDownEvent> keyDownEventFrom(const QKeyEvent& event, const GlobalKeyMonitor& keyboard) {
  // On X11 Qt's native scan code is the X key code.
  const auto keyCode = KeyCodeTranslation::virtualKeyCode(event.nativeScanCode());
  // A key with no virtual key code gives no event, so such a press can never trigger or record a
  // shortcut.
  if (!keyCode) return std::nullopt;
  KeyDownEvent keyDown;
  keyDown.keyCode = *keyCode;
  keyDown.modifierFlags = modifierFlagsFrom(event.modifiers());
  keyDown.charactersIgnoringModifiers = keyboard.charactersIgnoringModifiers(event.nativeScanCode());
  keyDown.isRepeat = event.isAutoRepeat();
  // The timestamp is narrowed to 32 bits. RecentKeyPresses matches presses on this value and the
  // key code.
  keyDown.serverTime = static_cast<uint32_t>(event.timestamp());
  return keyDown;
}
