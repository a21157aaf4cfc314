#include "X264ThreadNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(X264ThreadNames, ReadFromTheOptionsX264Writes) {
  const std::string options =
      std::string("\x05\x80x264 - core 164 r3095 baee400 - H.264/MPEG-4 AVC codec - options: cabac=1 ref=1 ") +
      "threads=12 lookahead_threads=4 sliced_threads=0 nr=0 rc_lookahead=10";
  const auto threads = x264ThreadsInOptions(options + '\0' + "threads=2");
  ASSERT_TRUE(threads);
  EXPECT_EQ(threads->frameThreads, 12);
  EXPECT_EQ(threads->lookaheadThreads, 4);
  EXPECT_FALSE(x264ThreadsInOptions("x265 (build 199) - 3.5 - options: frame-threads=3"));
}

// Ids by name, and the names they should end with.
using Names = std::map<long, std::string>;

ThreadSnapshot snapshotOf(const Names& names) {
  ThreadSnapshot snapshot;
  for (const auto& [id, name] : names) snapshot.threads[{id, 1}] = {name, {}};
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
  };
  const std::string x264 = x264EncoderThreadName;
  const Case cases[] = {
      {"frame threads, the feeding thread runs the lookahead; other threads around them",
       {4, 1},
       {{10, "engine"}, {20, x264}, {21, x264}, {22, x264}, {23, x264}, {24, "encode"}, {30, "engine"}},
       {{10, "engine"}, {20, frame}, {21, frame}, {22, frame}, {23, frame}, {24, "encode"}, {30, "engine"}}},
      {"frame threads, helpers and the lookahead's own thread",
       {2, 3},
       {{10, "prepare"}, {20, x264}, {21, x264}, {22, x264}, {23, x264}, {24, x264}, {25, x264}},
       {{10, "prepare"}, {20, frame}, {21, frame}, {22, helper}, {23, helper}, {24, helper}, {25, lookahead}}},
      {"an encoder made ahead and a fresh one after a still picture",
       {2, 1},
       {{3, "prepare"}, {6, x264}, {7, x264}, {12, x264}, {13, x264}},
       {{3, "prepare"}, {6, frame}, {7, frame}, {12, frame}, {13, frame}}},
      {"a row longer than x264 starts is not its",
       {2, 1},
       {{20, x264}, {21, x264}, {22, x264}, {23, x264}},
       {{20, x264}, {21, x264}, {22, x264}, {23, x264}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreadSnapshot snapshot = snapshotOf(c.before);
    nameX264Threads(snapshot, c.threads);
    Names named;
    for (const auto& [key, thread] : snapshot.threads) named[key.first] = thread.name;
    EXPECT_EQ(named, c.after);
  }
}

}  // namespace
