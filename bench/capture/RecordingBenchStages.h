#pragma once

#include "LossTrace.h"
#include "RecordingBenchThreads.h"

#include <map>
#include <string>
#include <vector>

// What an engine run reported about itself (see RecordingBenchEngineRun.h).
struct EngineReport {
  double cpuSeconds = 0;       // from the start to the finished file
  // Before the start, for the recording: its track made ahead, and the
  // idle monitor the program runs all the same; by thread name too.
  double aheadCpuSeconds = 0;
  std::map<std::string, double> aheadThreads;
  double recordedSeconds = 0;
  double windowSeconds = 0;    // the steady part of the recording
  std::map<std::string, ThreadUse> threads;  // in that window, by thread name
  ThreadUse ended;             // threads that ended in it
  std::string endedNames;      // of those it began with: "2 name, 1 other"
  double readingSeconds = 0;   // at most this of `ended` went to reading them
  double conversionMs = 0;     // BGRA to I420, one frame
  int droppedFrames = 0;       // changed pictures the engine lost
  std::vector<LossTrace::Loss> losses;  // seconds from the start call
  std::string failure;         // why the run gave no figures
  int rounds = 1;              // the runs summed in it

  double windowCpuSeconds() const;
  // Sums another run's figures into this one.
  void add(const EngineReport& other);
};

// False when the output lacks the figures (then `failure` may say why).
bool parseEngineReport(const std::string& output, EngineReport& report);

// Prints where the CPU of the steady window went, stage by stage and thread
// by thread, as a share of one core, per frame interval and in wakeups per
// second, and what everything around the encoder costs against the encoder.
// `encodedPerSecond`: the pictures that went to the encoder, which alone pay
// for the conversion.
void printStages(const std::string& run, const EngineReport& report, int fps, double encodedPerSecond);
// Where the CPU ahead of the start went, thread by thread, a round's mean.
void printAhead(const EngineReport& report);
