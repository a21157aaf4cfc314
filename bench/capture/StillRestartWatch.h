#pragma once

#include "RecordingBenchThreads.h"

#include <set>

// Tells from looks at a still recording's threads when the encoder's
// stream, which the still picture's first repeat ends and opens afresh
// (VideoEncoder::encodeStill), has settled: the restart has come once a
// thread there at the start has ended (the first stream's workers), and it
// is over once the threads have then stayed the same for `quietSeconds`
// (the fresh streams' workers have begun, and those of any that was closed
// at once have ended).
class StillRestartWatch {
 public:
  StillRestartWatch(const ThreadSnapshot& atStart, double quietSeconds);

  // A look at the threads at `seconds` on a steady clock, later than the
  // last look's; true once the restart is over.
  bool settledAt(const ThreadSnapshot& now, double seconds);

 private:
  std::set<ThreadSnapshot::Key> atStart_;
  double quietSeconds_;
  bool restarted_ = false;
  std::set<ThreadSnapshot::Key> last_;
  double lastChange_ = 0;
};
