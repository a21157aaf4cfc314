#include "BusyMachine.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t pageBytes = 4096;
constexpr size_t chunkBytes = 1 << 20;

// The children run only system calls and plain loops: they are forked from
// a process with threads, whose locks a child must not touch.
double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void spin(double until) {
  volatile unsigned long counter = 0;
  while (monotonicSeconds() < until)
    for (int i = 0; i < 100'000; ++i) counter = counter + 1;
}

void walkMemory(size_t bytes, double until) {
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  auto* pages = static_cast<volatile unsigned char*>(memory);
  for (unsigned char round = 1; monotonicSeconds() < until; ++round) {
    for (size_t at = 0; at < bytes; at += pageBytes) pages[at] = round;
    // Hand the pages back, so that the next round faults them in afresh.
    madvise(memory, bytes, MADV_DONTNEED);
  }
}

// Writes the file once, then reads it again and again from the disk, each
// time after dropping it from the page cache.
void streamFile(const char* path, size_t bytes, double until) {
  const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return;
  static char chunk[chunkBytes];
  memset(chunk, 0x5a, sizeof chunk);
  for (size_t at = 0; at < bytes && monotonicSeconds() < until; at += chunkBytes) {
    if (pwrite(file, chunk, chunkBytes, static_cast<off_t>(at)) < 0) break;
  }
  fdatasync(file);
  while (monotonicSeconds() < until) {
    posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    for (size_t at = 0; at < bytes && monotonicSeconds() < until; at += chunkBytes) {
      if (pread(file, chunk, chunkBytes, static_cast<off_t>(at)) <= 0) break;
    }
  }
  close(file);
  unlink(path);
}

}  // namespace

BusyMachine::Load BusyMachine::threeTimesTheCores(const QString& folder, std::chrono::seconds duration) {
  Load load;
  // What already runs counts: a machine busy with other work gets fewer.
  const int wanted = 3 * static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  load.spinners = std::max(wanted / 2, wanted - static_cast<int>(loadAverage()));
  load.memoryWalkers = 2;
  load.memoryBytes = size_t(256) << 20;
  load.fileStreamers = 2;
  load.fileBytes = size_t(256) << 20;
  load.folder = folder;
  load.duration = duration;
  return load;
}

BusyMachine::BusyMachine(const Load& load) {
  const double until = monotonicSeconds() + double(load.duration.count());
  const pid_t parent = getpid();
  const int total = load.spinners + load.memoryWalkers + load.fileStreamers;
  std::vector<QByteArray> paths;
  for (int k = 0; k < load.fileStreamers; ++k)
    paths.push_back(QFile::encodeName(load.folder + QStringLiteral("/busy-%1.bin").arg(k)));
  for (int k = 0; k < total; ++k) {
    const pid_t child = fork();
    if (child < 0) break;
    if (child > 0) {
      children_.push_back(child);
      continue;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    if (k < load.spinners) {
      spin(until);
    } else if (k < load.spinners + load.memoryWalkers) {
      walkMemory(load.memoryBytes, until);
    } else {
      streamFile(paths[static_cast<size_t>(k - load.spinners - load.memoryWalkers)].constData(), load.fileBytes,
                 until);
    }
    _exit(0);
  }
}

BusyMachine::~BusyMachine() {
  for (const pid_t child : children_) kill(child, SIGKILL);
  for (const pid_t child : children_) waitpid(child, nullptr, 0);
}

double BusyMachine::loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().split(' ').value(0).toDouble();
}
