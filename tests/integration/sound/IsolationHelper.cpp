// Isolates one process on a given sound server and then waits to be killed,
// for the test of what a run that dies while isolating leaves behind.
//   isolation_helper <server> <pid>    prints "active" once isolating
#include "audio/AppAudioIsolator.h"
#include "platform/sound/pulse/PulseSoundServerControl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  AppAudioIsolator isolator(PulseSoundServerControl::connector(QString::fromLocal8Bit(argv[1])));
  isolator.updateConfiguration(std::atoi(argv[2]), std::nullopt, 0.15f, true);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!isolator.isActive()) {
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::puts("active");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::minutes(1));
  return 0;
}
