#include "platform/input/x11/ModifierKeys.h"

#include "platform/input/KeyDownEvent.h"

uint64_t modifierFlagForKeysym(uint32_t keysym) {
  switch (keysym) {
    case 0xffe1:  // Shift_L
    case 0xffe2:  // Shift_R
      return ModifierFlag::shift;
    case 0xffe3:  // Control_L
    case 0xffe4:  // Control_R
      return ModifierFlag::control;
    case 0xffe7:  // Meta_L
    case 0xffe8:  // Meta_R
    case 0xffe9:  // Alt_L
    case 0xffea:  // Alt_R
      return ModifierFlag::option;
    case 0xffeb:  // Super_L
    case 0xffec:  // Super_R
      return ModifierFlag::command;
    default:
      return 0;
  }
}
