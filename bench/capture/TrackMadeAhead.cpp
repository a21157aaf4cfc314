/*
 * Polls every 50 ms, with the event loop running, the CPU time summed over all threads named like
 * the engine's prepare thread. It is done once that sum is nonzero and has stayed unchanged for
 * half a second, and fails after 20 s.
 */
#include "TrackMadeAhead.h"

#include "EventLoopWait.h"
#include "RecordingBenchThreads.h"

#include <QElapsedTimer>

#include <chrono>
#include <string>

namespace {

// It takes about a second on a quiet machine.
constexpr double quietSeconds = 0.5;
constexpr double limitSeconds = 20.0;
constexpr std::chrono::milliseconds lookInterval(50);

long long makerNanoseconds() {
  // The name is computed once and reused for every look.
  static const std::string maker = threadNameOf("media.prepare");
  long long nanoseconds = 0;
  for (const auto& [key, thread] : snapshotOfThisProcess().threads) {
    if (thread.name == maker) nanoseconds += thread.count.nanoseconds;
  }
  return nanoseconds;
}

}  // namespace

bool awaitTrackMadeAhead() {
  QElapsedTimer waited;
  waited.start();
  long long last = -1;
  double quietSince = 0;
  for (;;) {
    const double now = static_cast<double>(waited.nsecsElapsed()) / 1e9;
    const long long used = makerNanoseconds();
    // last starts at -1, so the first look always counts as a change; used > 0 keeps a maker that
    // has not yet run from passing as quiet.
    if (used != last) {
      last = used;
      quietSince = now;
    } else if (used > 0 && now - quietSince >= quietSeconds) {
      return true;
    }
    if (now > limitSeconds) return false;
    spinFor(lookInterval);
  }
}
