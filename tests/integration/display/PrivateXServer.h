#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb on a display number it finds free,
// 1920x1080), for tests that end the display server under a client without
// disturbing the shared test display.
class PrivateXServer {
 public:
  // Starts it and waits until it takes connections; check isRunning().
  PrivateXServer();
  ~PrivateXServer();

  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool isRunning() const { return server_.state() == QProcess::Running && number_ >= 0; }
  // ":N", for DISPLAY.
  QString display() const { return QStringLiteral(":%1").arg(number_); }
  // Ends it at once, as a crash would, and removes the lock file and socket
  // that such an end leaves behind.
  void kill();
  // Asks it to end as it does at the end of a session: it closes its
  // clients' connections and exits. Returns at once.
  void terminate();

 private:
  QProcess server_;
  int number_ = -1;
};
