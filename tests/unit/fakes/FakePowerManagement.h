/*
 * Records each display and system sleep inhibition with its reason, each release and each
 * user-activity declaration for the test to read, and answers as the three flags say. Granted
 * inhibitions take ids from one counter starting at 1; a refused one returns 0 and leaves the
 * counter alone.
 */
#pragma once

#include "platform/system/PowerManagement.h"

#include <QString>

#include <cstdint>
#include <vector>

// Counts what the guard asks for; each request succeeds unless told otherwise.
class FakePowerManagement : public PowerManagement {
 public:
  uint32_t inhibitIdleDisplaySleep(const QString& reason) override {
    displayReasons.push_back(reason);
    return displayWorks ? nextId_++ : 0;
  }
  uint32_t inhibitIdleSystemSleep(const QString& reason) override {
    systemReasons.push_back(reason);
    return systemWorks ? nextId_++ : 0;
  }
  void releaseInhibition(uint32_t id) override { released.push_back(id); }
  bool declareUserActivity() override {
    ++activityDeclarations;
    return activityHeard;
  }

  bool displayWorks = true;
  bool systemWorks = true;
  bool activityHeard = true;
  std::vector<QString> displayReasons;
  std::vector<QString> systemReasons;
  std::vector<uint32_t> released;
  int activityDeclarations = 0;

 private:
  uint32_t nextId_ = 1;
};
