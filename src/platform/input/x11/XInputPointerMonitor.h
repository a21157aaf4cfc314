#pragma once

#include "platform/input/GlobalPointerMonitor.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

class QSocketNotifier;
class XcbConnection;

// XInput2 raw button presses and raw motion of all master devices, selected
// on the root over a connection of our own (a selection on Qt's connection
// would replace any other raw-event selection made there) and read on the
// main loop. Raw events reach us whoever has the focus or a grab, and are
// never taken from the window they go to. Motion is gathered into one
// report per frame. It stops by itself when its connection fails.
class XInputPointerMonitor final : public QObject, public GlobalPointerMonitor {
  Q_OBJECT
 public:
  XInputPointerMonitor();
  ~XInputPointerMonitor() override;

  bool start(Handlers handlers, QString& error) override;
  void stop() override;
  bool isRunning() const override { return connection_ != nullptr; }

 private:
  void readEvents();

  std::unique_ptr<XcbConnection> connection_;
  std::unique_ptr<QSocketNotifier> notifier_;
  uint8_t inputOpcode_ = 0;
  Handlers handlers_;
  QTimer motionFrame_;
};
