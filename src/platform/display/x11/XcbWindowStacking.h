#pragma once

#include "platform/display/WindowStacking.h"

#include <memory>

class QSocketNotifier;
class XcbConnection;

// Watches the root's children on a connection of its own, on the main loop.
// Without a display, or once its connection has failed, the order is empty
// and nothing is reported.
class XcbWindowStacking final : public WindowStacking {
 public:
  explicit XcbWindowStacking(QObject* parent = nullptr);
  ~XcbWindowStacking() override;

  std::vector<uint32_t> stackingOrder() override;
  uint32_t topLevelOf(uint32_t window) override;

 private:
  void readEvents();
  bool isWatching() const;

  std::unique_ptr<XcbConnection> connection_;
  QSocketNotifier* notifier_ = nullptr;
};
