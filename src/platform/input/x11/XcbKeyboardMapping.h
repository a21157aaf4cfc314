#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// The X server's keyboard mapping as far as shortcuts need it: the keysym
// each key gives without modifiers in the first layout group.
class XcbKeyboardMapping {
 public:
  // Reads the whole mapping again; a key that cannot be read gives keysym 0.
  void load(xcb_connection_t* connection);
  uint32_t baseKeysym(uint8_t xKeyCode) const;
  // The text of the base keysym; empty for keys that give no text.
  QString charactersIgnoringModifiers(uint8_t xKeyCode) const;

 private:
  uint8_t firstKeyCode_ = 0;
  std::vector<uint32_t> baseKeysyms_;
};
