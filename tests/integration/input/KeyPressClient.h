#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// Another X client: a window of its own on its own connection that holds the
// keyboard focus and records the key presses it receives.
class KeyPressClient {
 public:
  struct Press {
    uint8_t xKeyCode;
    uint16_t state;
    uint32_t time;
  };

  KeyPressClient();
  ~KeyPressClient();
  KeyPressClient(const KeyPressClient&) = delete;
  KeyPressClient& operator=(const KeyPressClient&) = delete;

  bool isReady() const { return ready_; }
  // Reads what has arrived so far.
  void poll();
  const std::vector<Press>& presses() const { return presses_; }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_ = 0;
  bool ready_ = false;
  std::vector<Press> presses_;
};
