#pragma once

#include "platform/input/GlobalKeyMonitor.h"
#include "platform/input/x11/HeldKeys.h"
#include "platform/input/x11/XcbKeyboardMapping.h"

#include <QObject>

#include <xcb/xcb.h>

#include <memory>

class QSocketNotifier;
class XcbConnection;

// The global key monitor of an X11 display: XInput2 raw key events selected
// on the root window of a connection of its own, read on the main loop. Raw
// events reach every client that selects them, also for keys another client
// grabbed, and take nothing from the focused window; key grabs would.
class XInputKeyMonitor : public QObject, public GlobalKeyMonitor {
  Q_OBJECT

 public:
  explicit XInputKeyMonitor(QObject* parent = nullptr);
  ~XInputKeyMonitor() override;

  bool start(Handler onKeyDown) override;
  void stop() override;
  QString unavailableReason() const override { return unavailableReason_; }
  QString charactersIgnoringModifiers(uint32_t xKeyCode) const override;

 private:
  bool selectRawKeyEvents();
  void readEvents();
  void handle(const xcb_generic_event_t& event);
  void fail(const QString& reason);

  std::unique_ptr<XcbConnection> connection_;
  QSocketNotifier* notifier_ = nullptr;
  Handler onKeyDown_;
  QString unavailableReason_;
  uint8_t xinputOpcode_ = 0;
  XcbKeyboardMapping mapping_;
  HeldKeys heldKeys_;
};
