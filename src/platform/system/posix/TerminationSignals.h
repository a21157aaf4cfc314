#pragma once

#include <QObject>

class QSocketNotifier;

// The termination and interrupt signals (SIGTERM, SIGINT) as events of the
// main loop: blocked in every thread, so they never end the process at once,
// and read from a signalfd so the program can finish its work and end by
// itself.
class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // Blocks both signals in the calling thread. Called in main before any
  // other thread starts, so every thread inherits the mask and no thread
  // takes the default action of ending the process.
  static void blockInThisThread();

  // Reads the signals that arrive from now on; both must be blocked already.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  // On the main loop, once per signal received.
  void received(int signalNumber);

 private:
  void readPending();

  int descriptor_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};
