#pragma once

#include <QString>

#include <functional>

// Watches the mouse in every application, ours included, without taking a
// click or a movement from anyone. Reports which button went down and that
// the pointer moved; where the pointer is must be asked separately (the
// events it watches carry no position).
class GlobalPointerMonitor {
 public:
  enum class Button { left, right };
  struct Handlers {
    std::function<void(Button)> pressed;
    // At most once per animation frame however fast the pointer moves.
    std::function<void()> moved;
  };

  virtual ~GlobalPointerMonitor() = default;
  // Starts watching and reports on the main thread; false with a reason when
  // the display server cannot be watched.
  virtual bool start(Handlers handlers, QString& error) = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;
};
