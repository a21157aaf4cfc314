#pragma once

#include "BenchFigures.h"
#include "RecordingBenchStages.h"
#include "platform/media/MediaFileWriter.h"

#include <optional>
#include <string>

// One kind of recording the benchmark compares.
struct RecordingKind {
  std::string label;  // "moving 60 fps HEVC"
  int fps = 30;
  bool hevc = false;
  bool stillScreen = false;
};

// What one run of a pipeline cost and what its file holds.
struct RunOutcome {
  double cpuSeconds = 0;
  // The engine's CPU before its start, for the recording (its track made
  // ahead); FFmpeg's start is in its cpuSeconds.
  double aheadCpuSeconds = 0;
  double recordedSeconds = 0;
  long peakKiB = 0;
  FileFrames file;
  std::string streams;  // the kind of the file's pictures (streamKindsIn)
  std::optional<EngineReport> engine;  // the engine's own account of itself
  std::optional<std::string> failure;  // why it has no figures

  // All that the recording cost, ahead of its start too.
  double cpuPerSecond() const { return (cpuSeconds + aheadCpuSeconds) / recordedSeconds; }
  double peakMiB() const { return static_cast<double>(peakKiB) / 1024; }
};

// The track the engine gives a full-screen recording of this kind.
VideoTrackSettings trackOf(const RecordingKind& kind);

// The encoder both pipelines are given for a kind, as FFmpeg's arguments,
// and how each shares it out over threads.
std::string encoderGivenToBoth(const RecordingKind& kind);
std::string encoderThreadsOfEach(const RecordingKind& kind);

// Each runs the pipeline as a child process of its own for `seconds`,
// writing into `folder`.
RunOutcome runEngine(const RecordingKind& kind, double seconds, const std::string& folder);
RunOutcome runFfmpeg(const RecordingKind& kind, double seconds, const std::string& folder);

// FFmpeg's run of a round fails, saying why in one line, when its file's
// pictures are of another kind than the engine's: their figures would not
// compare.
void failUnlessAlike(const RunOutcome& engine, RunOutcome& ffmpeg);
