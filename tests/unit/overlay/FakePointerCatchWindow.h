/*
 * Stands in for a PointerCatchWindow. show, hide, raise, lower and both stacking calls append the
 * verb and the window's name to a log the test owns, while geometry and the cursor are stored for
 * later checks. send builds an event and hands it to onEvent. The log is held by reference, so it
 * must outlive the fake, and windowID is always 0.
 */
#pragma once

#include "platform/display/PointerCatchWindow.h"

#include <string>
#include <vector>

// Records what is asked of a catch window; the test sends its events.
class FakePointerCatchWindow final : public PointerCatchWindow {
 public:
  explicit FakePointerCatchWindow(std::vector<std::string>& log, std::string name = {})
      : log_(log), name_(std::move(name)) {}

  void setGeometry(const QRect& rootRect) override { geometry_ = rootRect; }
  QRect geometry() const override { return geometry_; }
  void setCursor(Cursor shown) override { cursor = shown; }
  void show() override {
    shown_ = true;
    log_.push_back("show " + name_);
  }
  void hide() override {
    shown_ = false;
    log_.push_back("hide " + name_);
  }
  bool isShown() const override { return shown_; }
  void raise() override { log_.push_back("raise " + name_); }
  void lower() override { log_.push_back("lower " + name_); }
  void stackAbove(uint32_t) override { log_.push_back("stackAbove " + name_); }
  void stackBelow(uint32_t) override { log_.push_back("stackBelow " + name_); }
  uint32_t windowID() const override { return 0; }

  // Does nothing until a handler is set in onEvent, so events sent before then are dropped.
  void send(Event::Type type, QPointF rootPosition, bool leftButton = true) {
    if (onEvent) onEvent({type, rootPosition, leftButton});
  }

  Cursor cursor = Cursor::arrow;

 private:
  std::vector<std::string>& log_;
  std::string name_;
  QRect geometry_;
  bool shown_ = false;
};
