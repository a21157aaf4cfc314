#include "MachineLoad.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Per process: what a compiler's working set and its object files come to.
constexpr size_t memoryBytes = size_t{256} << 20;
constexpr size_t fileBytes = size_t{48} << 20;
constexpr size_t chunkBytes = size_t{1} << 20;
constexpr long pageBytes = 4096;

void touchEveryPage(uint8_t* memory, size_t bytes, unsigned& seed) {
  for (size_t offset = 0; offset < bytes; offset += pageBytes) memory[offset] = static_cast<uint8_t>(seed++);
}

// Written, synced now and then (as a linker does), read back and removed:
// dirty pages, writeback and a busy journal on the file system the
// recordings go to.
void passThroughPageCache(const std::string& path, std::vector<uint8_t>& chunk, bool sync) {
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return;
  for (size_t written = 0; written < fileBytes; written += chunkBytes) {
    if (::write(out, chunk.data(), chunk.size()) < 0) break;
  }
  if (sync) ::fdatasync(out);
  ::close(out);
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    while (::read(in, chunk.data(), chunk.size()) > 0) {
    }
    ::close(in);
  }
  ::unlink(path.c_str());
}

// Never outlives the benchmark, nor its own time.
void endWithTheBenchmark(double seconds) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  alarm(static_cast<unsigned>(std::ceil(seconds)) + 1);
}

[[noreturn]] void spin() {
  // Read each turn, so that the loop is not thought to do nothing.
  volatile bool going = true;
  while (going) {
  }
  std::abort();
}

[[noreturn]] void work(double seconds, const std::string& path) {
  endWithTheBenchmark(seconds);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto* memory = static_cast<uint8_t*>(
      mmap(nullptr, memoryBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (memory == MAP_FAILED) _exit(1);
  std::vector<uint8_t> chunk(chunkBytes, 0x5a);
  unsigned seed = static_cast<unsigned>(getpid());
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    touchEveryPage(memory, memoryBytes, seed);
    // Given back, so the next round faults in fresh zeroed pages again.
    madvise(memory, memoryBytes, MADV_DONTNEED);
    passThroughPageCache(path, chunk, round % 4 == 0);
    // Plain computation between, as most of a compiler's time is.
    volatile double sum = 0;
    for (int i = 0; i < 20'000'000; ++i) sum = sum + std::sqrt(static_cast<double>(i ^ seed));
  }
  _exit(0);
}

}  // namespace

MachineLoad::MachineLoad(int processes, int builds, double seconds, const std::string& folder) {
  for (int build = 0; build < builds; ++build) {
    const int first = processes * build / builds;
    const int end = processes * (build + 1) / builds;
    const pid_t leader = fork();
    if (leader == 0) {
      setsid();
      // Its other processes die with it.
      for (int i = first + 1; i < end; ++i) {
        if (fork() == 0) work(seconds, folder + "/load-" + std::to_string(i));
      }
      work(seconds, folder + "/load-" + std::to_string(first));
    }
    if (leader > 0) leaders_.push_back(leader);
  }
}

MachineLoad::~MachineLoad() {
  // Each leader's process group is its whole build.
  for (const pid_t leader : leaders_) kill(-leader, SIGKILL);
  for (const pid_t leader : leaders_) waitpid(leader, nullptr, 0);
}

BusyCores::BusyCores(int cores, double seconds) {
  if (cores <= 0) return;
  process_ = fork();
  if (process_ != 0) return;
  endWithTheBenchmark(seconds);
  for (int i = 1; i < cores; ++i) std::thread(spin).detach();
  spin();
}

BusyCores::~BusyCores() {
  if (process_ <= 0) return;
  kill(process_, SIGKILL);
  waitpid(process_, nullptr, 0);
}

double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}
