#pragma once

#include "DisplayWindows.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>

#include <optional>

// As a user picks a window to record: a click on the control bar's "Window"
// chip, then, while the program waits for the pick (a window that takes the
// pointer covers the screen meanwhile), a click on the window. Taken a step
// at a time, so that a test can follow other programs meanwhile.
class WindowPick {
 public:
  WindowPick(DisplayWindows& windows, const QPoint& chip, const QPoint& inWindow);

  // Takes the step the program is ready for; true once the window is picked.
  bool advance();
  // None once the window is picked; else what went wrong, or what the pick
  // still waits for.
  std::optional<QString> failure() const;
  bool cannotClick() const { return step_ == Step::cannotClick; }

 private:
  enum class Step { clickChip, awaitPicking, awaitPicked, picked, cannotClick };

  bool click(const QPoint& at);
  bool picking();

  DisplayWindows& windows_;
  const QPoint chip_;
  const QPoint inWindow_;
  Step step_ = Step::clickChip;
  QElapsedTimer chipClicked_;
};
