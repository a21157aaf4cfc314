/*
 * Drives a window pick one step per advance call. It clicks the chip, waits for a full-screen
 * input-only window, clicks the target window, then waits for that input-only window to close. A
 * failed click ends in cannotClick, which advance never leaves.
 */
#include "WindowPick.h"

#include "ProgramKeys.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A click that a program just come up let pass is given again; one that it
// is still handling after this long is taken for lost.
constexpr qint64 chipClickAgainAfterMs = 10'000;

}  // namespace

WindowPick::WindowPick(DisplayWindows& windows, const QPoint& chip, const QPoint& inWindow)
    : windows_(windows), chip_(chip), inWindow_(inWindow) {}

bool WindowPick::advance() {
  switch (step_) {
    case Step::clickChip:
      if (click(chip_)) {
        chipClicked_.start();
        step_ = Step::awaitPicking;
      }
      return false;
    case Step::awaitPicking:
      if (picking()) {
        if (click(inWindow_)) step_ = Step::awaitPicked;
      } else if (chipClicked_.hasExpired(chipClickAgainAfterMs)) {
        step_ = Step::clickChip;
      }
      return false;
    case Step::awaitPicked:
      // The catcher closing shows that the pick was taken.
      if (!picking()) step_ = Step::picked;
      return step_ == Step::picked;
    case Step::picked:
      return true;
    case Step::cannotClick:
      return false;
  }
  return false;
}

std::optional<QString> WindowPick::failure() const {
  switch (step_) {
    case Step::clickChip:
    case Step::awaitPicking:
      return u"the program does not wait for a pick"_s;
    case Step::awaitPicked:
      return u"the window was not picked"_s;
    case Step::picked:
      return std::nullopt;
    case Step::cannotClick:
      return u"cannot click"_s;
  }
  return std::nullopt;
}

bool WindowPick::click(const QPoint& at) {
  if (clickAt(at, windows_.display())) return true;
  step_ = Step::cannotClick;
  return false;
}

bool WindowPick::picking() {
  const QRect screen = windows_.rootRectOf(windows_.root());
  // A catcher is an input-only top-level window whose rectangle equals the root window's.
  return std::ranges::any_of(windows_.viewableTopLevels(), [&](xcb_window_t catcher) {
    return windows_.isInputOnly(catcher) && windows_.rootRectOf(catcher) == screen;
  });
}
