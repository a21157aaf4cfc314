#pragma once

#include "platform/system/ApplicationQuit.h"

// Asks with a modal Qt message box (needs a QApplication; without one the
// question counts as cancelled), terminates through QCoreApplication::quit()
// and exits through std::exit.
class QtApplicationQuit final : public ApplicationQuit {
 public:
  bool confirm(const Question& question) override;
  void terminate() override;
  void exitProcess(int status) override;
};
