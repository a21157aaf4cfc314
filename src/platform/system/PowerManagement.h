#pragma once

#include <QString>

#include <cstdint>

// Keeps the display and the system awake on request. Identifiers are never 0;
// 0 means the request failed or the service is missing.
class PowerManagement {
 public:
  virtual ~PowerManagement() = default;

  virtual uint32_t inhibitIdleDisplaySleep(const QString& reason) = 0;
  virtual uint32_t inhibitIdleSystemSleep(const QString& reason) = 0;
  virtual void releaseInhibition(uint32_t id) = 0;
  // Tells the screen saver the user is active; false when nobody listens.
  virtual bool declareUserActivity() = 0;
};
