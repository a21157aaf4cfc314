#include "platform/input/x11/XcbKeyboardMapping.h"

#include "platform/display/x11/XcbReply.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

void XcbKeyboardMapping::load(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  firstKeyCode_ = setup->min_keycode;
  const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
  baseKeysyms_.assign(count, 0);
  const auto mapping = replyTo(xcb_get_keyboard_mapping_reply, connection,
                               xcb_get_keyboard_mapping(connection, firstKeyCode_, count));
  if (!mapping || mapping->keysyms_per_keycode == 0) return;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int available = xcb_get_keyboard_mapping_keysyms_length(mapping.get()) / mapping->keysyms_per_keycode;
  for (int key = 0; key < count && key < available; ++key)
    baseKeysyms_[key] = keysyms[key * mapping->keysyms_per_keycode];
}

uint32_t XcbKeyboardMapping::baseKeysym(uint8_t xKeyCode) const {
  if (xKeyCode < firstKeyCode_ || xKeyCode - firstKeyCode_ >= static_cast<int>(baseKeysyms_.size())) return 0;
  return baseKeysyms_[xKeyCode - firstKeyCode_];
}

QString XcbKeyboardMapping::charactersIgnoringModifiers(uint8_t xKeyCode) const {
  const uint32_t keysym = baseKeysym(xKeyCode);
  if (keysym == 0) return {};
  // A keysym's UTF-8 text is at most a few bytes plus the terminator.
  std::array<char, 16> text{};
  if (xkb_keysym_to_utf8(keysym, text.data(), text.size()) <= 0) return {};
  return QString::fromUtf8(text.data());
}
