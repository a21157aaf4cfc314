#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

// The stacking order of the display's top-level windows, as far as keeping
// our floating panels above the others needs it.
class WindowStacking : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The shown top-level windows, bottom to top. Other programs' windows that
  // bypass the window manager (menus, tooltips) are left out: they belong on
  // top. Ours are in: some of them are kept among the panels.
  virtual std::vector<uint32_t> stackingOrder() = 0;
  // The top-level window that holds `window`: the window manager's frame
  // around it, or the window itself.
  virtual uint32_t topLevelOf(uint32_t window) = 0;

 signals:
  // A top-level window was shown, raised, lowered or reparented.
  void restacked();
};
