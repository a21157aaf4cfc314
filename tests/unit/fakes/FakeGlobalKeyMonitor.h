#pragma once

#include "platform/input/GlobalKeyMonitor.h"

// Hands over the key presses a test delivers, as if typed into another
// application; every key gives the characters the test chose.
struct FakeGlobalKeyMonitor : GlobalKeyMonitor {
  bool start(Handler onKeyDown) override {
    handler = std::move(onKeyDown);
    return available;
  }
  void stop() override { handler = nullptr; }
  QString unavailableReason() const override { return available ? QString() : QStringLiteral("no display"); }
  QString charactersIgnoringModifiers(uint32_t) const override { return characters; }

  void deliver(const KeyDownEvent& event) {
    if (handler) handler(event);
  }

  bool available = true;
  QString characters = QStringLiteral("b");
  Handler handler;
};
