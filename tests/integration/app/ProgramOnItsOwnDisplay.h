#pragma once

#include "capture/AnimatedWindow.h"
#include "display/PrivateXServer.h"
#include "ProgramProcess.h"

#include "core/SettingsStore.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The program as a user runs it, in a profile of its own (home, XDG folders,
// settings, English texts) on an X server of its own, with what the test
// puts on that display beside it; several of them can run at once.
class ProgramOnItsOwnDisplay {
 public:
  // As at a logout (the server closes its clients' connections, then exits)
  // or as a crash.
  enum class ServerEnd { terminated, killed };

  ProgramOnItsOwnDisplay();
  ~ProgramOnItsOwnDisplay();

  ProgramOnItsOwnDisplay(const ProgramOnItsOwnDisplay&) = delete;
  ProgramOnItsOwnDisplay& operator=(const ProgramOnItsOwnDisplay&) = delete;

  bool hasDisplay() const { return server_.isRunning(); }
  QString display() const { return server_.display(); }
  // Written to the profile's settings file before the program starts.
  void writeSettings(const std::function<void(SettingsStore&)>& write);
  // Where the profile saves recordings.
  QString saveFolder() const;

  // xcompmgr on the display; true once it holds the compositing manager's selection.
  bool startCompositingManager();
  // A window that keeps changing, there.
  void showMovingWindow(const QRect& rect);
  void startProgram();
  ProgramProcess& program() { return *program_; }

  // The ends that a session's end brings, the compositing manager's (if one
  // runs) and the server's; each returns at once.
  void endCompositingManager();
  bool compositingManagerRuns() const { return compositingManager_.state() != QProcess::NotRunning; }
  void endServer(ServerEnd end);

 private:
  QTemporaryDir profile_;
  PrivateXServer server_;
  QProcess compositingManager_;
  std::unique_ptr<AnimatedWindow> movingWindow_;
  std::unique_ptr<ProgramProcess> program_;
};
