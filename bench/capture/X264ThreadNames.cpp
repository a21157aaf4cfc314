/*
 * Groups threads named libx264, by id, into rows, and starts a new row when one started over one
 * second of clock ticks after the row's first. A row is renamed only when its size equals the
 * expected names or one more, that extra last thread becoming the lookahead.
 */
#include "X264ThreadNames.h"

#include <unistd.h>

#include <vector>

void nameX264Threads(ThreadSnapshot& snapshot, const X264Threads& threads) {
  std::vector<std::string> names;
  // A count of 1 or less adds no names: {2, 3} gives two frame and three helper names, so a row of
  // 6 ends with the lookahead.
  if (threads.frameThreads > 1) names.insert(names.end(), threads.frameThreads, x264FrameThreadName);
  if (threads.lookaheadThreads > 1) names.insert(names.end(), threads.lookaheadThreads, x264LookaheadHelperName);
  // The threads of one encoder, by id as the map is ordered.
  std::vector<ThreadSnapshot::Thread*> row;
  long long rowStarted = 0;
  const auto nameRow = [&] {
    if (names.empty() || (row.size() != names.size() && row.size() != names.size() + 1)) return;
    for (size_t i = 0; i < row.size(); ++i) row[i]->name = i < names.size() ? names[i] : x264LookaheadName;
  };
  const long long sameOpen = sysconf(_SC_CLK_TCK);
  for (auto& [key, thread] : snapshot.threads) {
    if (thread.name != x264EncoderThreadName) continue;
    if (!row.empty() && key.second - rowStarted > sameOpen) {
      nameRow();
      row.clear();
    }
    if (row.empty()) rowStarted = key.second;
    row.push_back(&thread);
  }
  nameRow();
}
