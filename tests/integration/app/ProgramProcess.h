#pragma once

#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>

// The program as a user starts it: its own binary (or the one named), on
// the test display (or the one named, ":N"), with the test's sound server
// and bus, in the test's temporary home (inherited from the test process),
// and with `extra` added to that environment. A process still running at
// the end is killed.
class ProgramProcess {
 public:
  explicit ProgramProcess(const QString& display = {}, const QProcessEnvironment& extra = {});
  ProgramProcess(const QString& program, const QString& display, const QProcessEnvironment& extra);
  ~ProgramProcess();

  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool isRunning() const;
  qint64 processId() const;
  void sendSignal(int signalNumber);
  // False when it was still running after `limit`.
  bool waitForExit(std::chrono::milliseconds limit);
  // Only meaningful after it exited: ended by itself with this status.
  bool exitedNormallyWith(int status) const;
  // What it wrote to stdout and stderr, for failure messages.
  QString output();
  // What it wrote to stderr.
  QString errorOutput();

 private:
  void collectOutput();

  std::unique_ptr<QProcess> process_;
  QString standardOutput_;
  QString errorOutput_;
};
