/*
 * Starts benchmark children with posix_spawnp, their stdout (and stderr, when a path is given) in
 * files truncated at start, and reaps them with wait4 so that the CPU time and peak memory read
 * are the child's alone. Call spawn first; waitUntilReady then polls the stdout file for "ready",
 * and waitFor blocks until exit and reads both files back. A child that could not start keeps pid
 * -1, which waitFor reports without waiting.
 */
#include "BenchChildren.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

Child spawn(const std::vector<std::string>& arguments, const std::string& outputPath, const std::string& errorPath) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!errorPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  Child child{-1, outputPath, errorPath};
  // The program is looked up on PATH by its first argument; any spawn failure leaves pid -1.
  if (posix_spawnp(&child.pid, argv.front(), &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

namespace {

std::string contentOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string endingOf(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "ended in an unknown way";
}

}  // namespace

std::string outputOf(const Child& child) { return contentOf(child.outputPath); }

Finished waitFor(const Child& child) {
  Finished finished;
  int status = 0;
  rusage usage{};
  if (child.pid < 0) {
    finished.ending = "could not be started";
    return finished;
  }
  // Blocking wait4 returns only this child's usage; on Linux ru_maxrss is in KiB, hence peakKiB.
  if (wait4(child.pid, &status, 0, &usage) != child.pid) {
    finished.ending = "could not be waited for";
    return finished;
  }
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  // Only a normal exit with status 0 counts as success; a signal or other exit status fills ending
  // instead.
  finished.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!finished.succeeded) finished.ending = endingOf(status);
  finished.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  finished.peakKiB = usage.ru_maxrss;
  finished.output = outputOf(child);
  if (!child.errorPath.empty()) finished.errors = contentOf(child.errorPath);
  return finished;
}

bool waitUntilReady(const Child& pattern) {
  // Up to 100 polls 50 ms apart, about 5 s, before giving up.
  for (int i = 0; i < 100; ++i) {
    if (outputOf(pattern).find("ready") != std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
