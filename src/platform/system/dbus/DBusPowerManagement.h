#pragma once

#include "platform/system/PowerManagement.h"

#include <QDBusConnection>

#include <cstdint>
#include <map>

// Display sleep through the freedesktop ScreenSaver on the session bus, system
// sleep through a logind inhibitor lock on the system bus. A bus that is not
// connected or a service that is missing gives 0/false. Main thread only.
class DBusPowerManagement final : public PowerManagement {
 public:
  DBusPowerManagement();
  DBusPowerManagement(QDBusConnection sessionBus, QDBusConnection systemBus);
  ~DBusPowerManagement() override;

  DBusPowerManagement(const DBusPowerManagement&) = delete;
  DBusPowerManagement& operator=(const DBusPowerManagement&) = delete;

  uint32_t inhibitIdleDisplaySleep(const QString& reason) override;
  uint32_t inhibitIdleSystemSleep(const QString& reason) override;
  void releaseInhibition(uint32_t id) override;
  bool declareUserActivity() override;

 private:
  // The ScreenSaver hands out a cookie to give back; logind hands out a file
  // descriptor whose closing ends the lock.
  struct Inhibition {
    enum class Kind { display, system } kind;
    uint32_t cookie = 0;
    int lockFd = -1;
  };

  uint32_t remember(Inhibition inhibition);

  QDBusConnection sessionBus_;
  QDBusConnection systemBus_;
  std::map<uint32_t, Inhibition> inhibitions_;
  uint32_t nextId_ = 1;
};
