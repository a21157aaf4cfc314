#pragma once

#include "RecordingBenchRuns.h"

#include <string>
#include <vector>

// One kind's runs over the rounds: the engine's, and FFmpeg's in the same
// rounds (none for a still screen, whose frame counts say nothing).
struct KindRounds {
  RecordingKind kind;
  std::vector<RunOutcome> engine;
  std::vector<RunOutcome> ffmpeg;
};

void printRunHeader();
// A run's row as soon as it has finished, a failed one's saying why in
// place of its figures; under an engine run's row, when and why it lost
// pictures.
void printRun(const std::string& pipeline, int round, const RecordingKind& kind, const RunOutcome& run);
// For each kind, the median and range over the rounds of the pictures lost,
// the CPU and the peak memory, and engine against FFmpeg round by round;
// then where the engine's CPU went, over all its rounds.
void printSummary(const std::vector<KindRounds>& kinds);
