/*
 * Builds snapshots from ids, names and start seconds converted to clock ticks, runs
 * nameX264Threads with the given thread counts, and compares the names that result by id.
 */
#include "X264ThreadNames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Ids by name, and the names they should end with.
using Names = std::map<long, std::string>;
// When threads started, by id, in seconds; 0 for those not listed.
using Started = std::map<long, long long>;

ThreadSnapshot snapshotOf(const Names& names, const Started& started) {
  const long long ticksPerSecond = sysconf(_SC_CLK_TCK);
  ThreadSnapshot snapshot;
  for (const auto& [id, name] : names) {
    const auto at = started.find(id);
    // A key is {id, start in ticks}; ids not listed start at 0 and so share one row.
    snapshot.threads[{id, at == started.end() ? 0 : at->second * ticksPerSecond}] = {name, {}};
  }
  return snapshot;
}

TEST(X264ThreadNames, NamedAfterWhatTheyDo) {
  const std::string frame = x264FrameThreadName;
  const std::string helper = x264LookaheadHelperName;
  const std::string lookahead = x264LookaheadName;
  struct Case {
    const char* what;
    X264Threads threads;
    Names before;
    Names after;
    Started started{};
  };
  const std::string x264 = x264EncoderThreadName;
  // {4, 1} gives four names for a row of four. In the second case {2, 3} gives five names and a
  // row of six, and in the third {2, 2} gives four and a row of five, because "capture" is not in
  // the row. The fourth case's starts at 10 s and 14 s are over a second apart, so it has two
  // rows, of three and two. In the last case {2, 1} expects 2 or 3 threads and a row of four keeps
  // its names.
  const Case cases[] = {
      {"frame threads, the feeding thread runs the lookahead; other threads around them",
       {4, 1},
       {{10, "engine"}, {20, x264}, {21, x264}, {22, x264}, {23, x264}, {24, "encode"}, {30, "engine"}},
       {{10, "engine"}, {20, frame}, {21, frame}, {22, frame}, {23, frame}, {24, "encode"}, {30, "engine"}}},
      {"frame threads, helpers and the lookahead's own thread",
       {2, 3},
       {{10, "prepare"}, {20, x264}, {21, x264}, {22, x264}, {23, x264}, {24, x264}, {25, x264}},
       {{10, "prepare"}, {20, frame}, {21, frame}, {22, helper}, {23, helper}, {24, helper}, {25, lookahead}}},
      {"another thread started while the encoder opened",
       {2, 2},
       {{20, x264}, {21, x264}, {22, x264}, {23, x264}, {24, "capture"}, {25, x264}},
       {{20, frame}, {21, frame}, {22, helper}, {23, helper}, {24, "capture"}, {25, lookahead}}},
      {"an encoder made ahead and a fresh one after a still picture",
       {2, 1},
       {{3, "prepare"}, {6, x264}, {7, x264}, {8, x264}, {12, x264}, {13, x264}},
       {{3, "prepare"}, {6, frame}, {7, frame}, {8, lookahead}, {12, frame}, {13, frame}},
       {{6, 10}, {7, 10}, {8, 10}, {12, 14}, {13, 14}}},
      {"a row longer than x264 starts is not its",
       {2, 1},
       {{20, x264}, {21, x264}, {22, x264}, {23, x264}},
       {{20, x264}, {21, x264}, {22, x264}, {23, x264}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreadSnapshot snapshot = snapshotOf(c.before, c.started);
    nameX264Threads(snapshot, c.threads);
    Names named;
    // Threads are compared by id alone, so start times never affect the result.
    for (const auto& [key, thread] : snapshot.threads) named[key.first] = thread.name;
    EXPECT_EQ(named, c.after);
  }
}

}  // namespace
