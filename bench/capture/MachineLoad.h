#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Busy processes that load the machine the way parallel compilations do:
// each one burns CPU, keeps faulting in fresh memory and writes, syncs and
// reads back files through the page cache. They come as `builds` sessions
// of their own, as builds started from other terminals do: where the
// kernel groups the scheduling by session (autogroup), each is one group
// beside the recorder's. Every process ends by itself after `seconds` at
// the latest (and when the benchmark dies), so a crashed benchmark never
// leaves the machine loaded.
class MachineLoad {
 public:
  // `processes` busy processes in all, with their files in `folder`.
  MachineLoad(int processes, int builds, double seconds, const std::string& folder);
  // Ends the processes that still run; their files are left in `folder`
  // when one ended in the middle of a round.
  ~MachineLoad();

  MachineLoad(const MachineLoad&) = delete;
  MachineLoad& operator=(const MachineLoad&) = delete;

 private:
  // One process per build, leading its session and its other processes.
  std::vector<pid_t> leaders_;
};

// Threads that spin without a pause, keeping `cores` cores busy the way a
// game or a long computation does, in one process of their own. It stays in
// the benchmark's session, so that the kernel weighs its threads against the
// recorder's one by one (a session of its own would be weighed as a whole
// against the recorder's). Ends by itself after `seconds` at the latest, and
// when the benchmark dies.
class BusyCores {
 public:
  BusyCores(int cores, double seconds);
  ~BusyCores();

  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  pid_t process_ = -1;
};

// The one-minute load average of the machine, as uptime shows it.
double loadAverage();
