#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PulseAudio daemon of the test's own, with one null sink as its default
// output, for tests that kill the server or change its outputs without
// disturbing the shared test daemon.
class PrivatePulseDaemon {
 public:
  static inline const QString sinkName = QStringLiteral("private_out");

  // Starts it and waits until it answers; check isRunning().
  PrivatePulseDaemon();
  ~PrivatePulseDaemon();

  bool isRunning() const { return daemon_.state() == QProcess::Running; }
  // The address a client connects to.
  QString server() const;
  // Runs pactl against it; true when it succeeded. `output` gets what it
  // printed, such as the index of a module it loaded.
  bool pactl(const QStringList& arguments, QString* output = nullptr) const;
  // Ends it at once, as a crash would.
  void kill();

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
};
