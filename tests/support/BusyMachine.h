#pragma once

#include <QString>

#include <chrono>
#include <sys/types.h>
#include <vector>

// Loads the machine for a while, as a busy desktop does at its worst:
// processes that spin on every core several times over, and processes that
// keep walking through memory of their own and streaming a file through the
// page cache from the disk. Each one ends by itself after `duration`, and also
// when the test's process dies; the destructor ends them at once.
class BusyMachine {
 public:
  struct Load {
    int spinners = 0;
    int memoryWalkers = 0;
    size_t memoryBytes = 0;  // each walker's
    int fileStreamers = 0;
    size_t fileBytes = 0;  // each streamer's file, in `folder`
    QString folder;
    std::chrono::seconds duration{10};
  };

  // Spinners enough to bring the load to three times the cores, but at
  // least one and a half for each core; two walkers of 256 MB and two
  // streamers of files of 256 MB.
  static Load threeTimesTheCores(const QString& folder, std::chrono::seconds duration);

  explicit BusyMachine(const Load& load);
  ~BusyMachine();

  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

  // The processes started, of all kinds.
  size_t processCount() const { return children_.size(); }
  // The one-minute load average of the machine now.
  static double loadAverage();

 private:
  std::vector<pid_t> children_;
};
