#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The benchmarks run each pipeline as a child process of its own, so that
// its CPU time and peak memory are its own.

struct Child {
  pid_t pid = -1;
  std::string outputPath;
  std::string errorPath;  // none: its stderr is ours
};

// Starts a program with its stdout in a file, and its stderr in another
// when one is given.
Child spawn(const std::vector<std::string>& arguments, const std::string& outputPath,
            const std::string& errorPath = {});
std::string outputOf(const Child& child);

struct Finished {
  bool succeeded = false;
  std::string ending;     // how it ended when it failed: "exit status 1"
  double cpuSeconds = 0;  // the whole process's
  long peakKiB = 0;
  std::string output;
  std::string errors;     // its stderr, when it went to a file
};
Finished waitFor(const Child& child);

// Waits for a child's "ready" on its stdout, then a moment for the first
// repaints; false when it never came.
bool waitUntilReady(const Child& child);
