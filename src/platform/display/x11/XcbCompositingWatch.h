#pragma once

#include "platform/display/CompositingWatch.h"

#include <xcb/xcb.h>

#include <memory>

class QSocketNotifier;
class XcbConnection;

// Follows the owner of the screen's _NET_WM_CM_S<n> selection, which every
// compositing manager holds while it runs. Reads on a connection of its own,
// on the main loop, and never asks the server anything after the start: each
// change of owner comes with the new owner. Without a display it reports no
// compositing; once its connection fails it stops watching and keeps what it
// last reported.
class XcbCompositingWatch final : public CompositingWatch {
 public:
  explicit XcbCompositingWatch(QObject* parent = nullptr);
  ~XcbCompositingWatch() override;

  bool isActive() const override { return active_; }

 private:
  void readEvents();

  std::unique_ptr<XcbConnection> connection_;
  QSocketNotifier* notifier_ = nullptr;
  bool active_ = false;
};
