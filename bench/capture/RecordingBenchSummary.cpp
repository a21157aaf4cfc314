/*
 * Prints the benchmark's tables. A row comes out for each run as it finishes. Then, for each kind,
 * the median and range of each figure over the rounds, and engine against FFmpeg in the rounds
 * where both gave figures. Last comes the engine's stage breakdown, summed over its rounds. Failed
 * runs are counted but kept out of every figure, and FFmpeg's runs carry no EngineReport, so the
 * engine-only columns show "-" for them. A still screen shows "-" for pictures lost and gets no
 * FFmpeg comparison.
 */
#include "RecordingBenchSummary.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Losses closer than this to each other are one stretch.
constexpr double burstGapSeconds = 0.25;
// A run with more bursts than this ends its loss line with a count of the rest.
constexpr size_t burstsShown = 6;

// The engine's own count of the changed pictures it lost, by cause, and by
// how much the causes miss that count when they do.
std::string ownCountByCause(const EngineReport& report) {
  // droppedFrames 5 with causes totalling 7 ends the text with "; the causes count 2 more"; equal
  // counts add nothing.
  const LossCounts counts = countsOf(report.losses);
  std::string text = std::to_string(report.droppedFrames) + ": " + counts.text();
  const int off = counts.total() - report.droppedFrames;
  if (off != 0) text += "; the causes count " + std::to_string(std::abs(off)) + (off > 0 ? " more" : " fewer");
  return text;
}

// With "%.1f", a median of 3, least 1 and most 4.5 give "3.0 [1.0-4.5]"; each number is cut to 31
// characters.
std::string spreadText(const Spread& spread, const char* format) {
  char median[32];
  char least[32];
  char most[32];
  std::snprintf(median, sizeof median, format, spread.median);
  std::snprintf(least, sizeof least, format, spread.least);
  std::snprintf(most, sizeof most, format, spread.most);
  return std::string(median) + " [" + least + "-" + most + "]";
}

// A figure of each run that has figures.
std::vector<double> figures(const std::vector<RunOutcome>& runs, const std::function<double(const RunOutcome&)>& of) {
  // Runs with a failure are skipped, so the caller can tell how many failed from the count of
  // values.
  std::vector<double> values;
  for (const RunOutcome& run : runs) {
    if (!run.failure) values.push_back(of(run));
  }
  return values;
}

// A figure of the engine's run against FFmpeg's, in each round both ran.
std::vector<double> pairs(const KindRounds& rounds,
                          const std::function<double(const RunOutcome&, const RunOutcome&)>& of) {
  std::vector<double> values;
  // Stops at the shorter list and skips a round in which either side failed, so each value
  // compares two runs of the same round.
  for (size_t round = 0; round < rounds.engine.size() && round < rounds.ffmpeg.size(); ++round) {
    const RunOutcome& engine = rounds.engine[round];
    const RunOutcome& ffmpeg = rounds.ffmpeg[round];
    if (!engine.failure && !ffmpeg.failure) values.push_back(of(engine, ffmpeg));
  }
  return values;
}

// A still screen sends no new pictures: its frame counts say nothing.
void printPipeline(const char* pipeline, const RecordingKind& kind, const std::vector<RunOutcome>& runs) {
  const std::vector<double> lost = figures(runs, [](const RunOutcome& run) { return run.file.lost; });
  const std::vector<double> cpu = figures(runs, [](const RunOutcome& run) { return run.cpuPerSecond(); });
  const std::vector<double> peak = figures(runs, [](const RunOutcome& run) { return run.peakMiB(); });
  // Only runs carrying the engine's report, so it stays empty for FFmpeg, which then prints "-".
  std::vector<double> steady;
  for (const RunOutcome& run : runs) {
    if (run.engine) steady.push_back(run.engine->windowCpuSeconds() / run.engine->windowSeconds);
  }
  // cpu holds one value for each run without failure, so the difference counts the failed ones.
  const auto failed = runs.size() - cpu.size();
  std::printf("  %-8s %-22s %-24s %-24s %-22s%s\n", pipeline,
              kind.stillScreen ? "-" : spreadText(spreadOf(lost), "%.1f").c_str(),
              spreadText(spreadOf(cpu), "%.3f").c_str(), steady.empty() ? "-" : spreadText(spreadOf(steady), "%.3f").c_str(),
              spreadText(spreadOf(peak), "%.0f").c_str(), failed ? (" " + std::to_string(failed) + " failed").c_str() : "");
}

// Where the engine's CPU went, summed over its rounds.
void printStagesOver(const KindRounds& rounds) {
  // The first report is copied and later ones are added to it, so its rounds counts the runs
  // summed.
  std::optional<EngineReport> sum;
  int frames = 0;
  double recorded = 0;
  for (const RunOutcome& run : rounds.engine) {
    if (!run.engine) continue;
    if (sum) {
      sum->add(*run.engine);
    } else {
      sum = run.engine;
    }
    // Frames and seconds come only from runs with a report, so frames / recorded is the rate of
    // pictures sent to the encoder: 1800 over 60 s gives 30.
    frames += run.file.frames;
    recorded += run.recordedSeconds;
  }
  if (!sum) return;
  printStages("engine " + rounds.kind.label, *sum, rounds.kind.fps, frames / recorded);
  printAhead(*sum);
}

}  // namespace

// Column widths match the format of printRun's rows.
void printRunHeader() {
  std::printf("cpu/s and ms/frame count the engine's CPU ahead of its start (the column ahead, in seconds), as "
              "FFmpeg's count its whole process\n");
  std::printf("%-30s %5s %8s %6s %8s %9s %9s %7s %8s %6s  %s\n", "run", "round", "cpu/s", "ahead", "steady/s",
              "ms/frame", "peak MiB", "frames", "expected", "lost", "the engine's own count: where it lost them");
}

void printRun(const std::string& pipeline, int round, const RecordingKind& kind, const RunOutcome& run) {
  const std::string name = pipeline + " " + kind.label;
  // Prints the reason in place of the figures and flushes, so the line shows as soon as the run
  // ends.
  if (run.failure) {
    std::printf("%-30s %5d failed: %s\n", name.c_str(), round, run.failure->c_str());
    std::fflush(stdout);
    return;
  }
  // 30 fps over 10.02 s rounds 300.6 to 301 expected pictures.
  const auto expected = static_cast<int>(std::lround(kind.fps * run.recordedSeconds));
  // Stays "-" for FFmpeg's runs, which carry no report; the same goes for ahead below.
  char steady[16] = "-";
  std::string own;
  if (run.engine) {
    std::snprintf(steady, sizeof steady, "%.3f", run.engine->windowCpuSeconds() / run.engine->windowSeconds);
    own = ownCountByCause(*run.engine);
  }
  // CPU per picture in the file: what compares when a loaded machine made
  // one pipeline lose more pictures than the other.
  const double perFrame =
      run.file.frames > 0 ? run.cpuPerSecond() * run.recordedSeconds * 1000 / run.file.frames : 0;
  const std::string lost = kind.stillScreen ? "-" : std::to_string(run.file.lost);
  char ahead[16] = "-";
  if (run.engine) std::snprintf(ahead, sizeof ahead, "%.2f", run.aheadCpuSeconds);
  std::printf("%-30s %5d %8.3f %6s %8s %9.1f %9.1f %7d %8d %6s  %s\n", name.c_str(), round, run.cpuPerSecond(), ahead,
              steady, perFrame, run.peakMiB(), run.file.frames, expected, lost.c_str(), own.c_str());
  if (run.engine && !run.engine->losses.empty()) {
    // Losses closer than burstGapSeconds to each other merge into one burst.
    const std::vector<LossBurst> bursts = burstsOf(run.engine->losses, burstGapSeconds);
    std::string when;
    // Nine bursts print the first six, then "; 3 more".
    for (size_t i = 0; i < bursts.size() && i < burstsShown; ++i) when += (i ? "; " : "") + describe(bursts[i]);
    if (bursts.size() > burstsShown) when += "; " + std::to_string(bursts.size() - burstsShown) + " more";
    // Indented by 36 blanks so it sits under the run's row.
    std::printf("%36s lost at %s\n", "", when.c_str());
  }
  std::fflush(stdout);
}

void printSummary(const std::vector<KindRounds>& kinds) {
  for (const KindRounds& rounds : kinds) {
    std::printf("\n%s, %zu round%s: median [least-most]\n", rounds.kind.label.c_str(), rounds.engine.size(),
                rounds.engine.size() == 1 ? "" : "s");
    std::printf("  %-8s %-22s %-24s %-24s %-22s\n", "", "pictures lost", "CPU per recorded second", "steady CPU per second",
                "peak MiB");
    printPipeline("engine", rounds.kind, rounds.engine);
    // No FFmpeg rounds for a still screen, so no comparison lines follow.
    if (rounds.kind.stillScreen) continue;
    printPipeline("ffmpeg", rounds.kind, rounds.ffmpeg);
    // Positive when the engine lost more pictures than FFmpeg in the same round.
    const auto lost = pairs(rounds, [](const auto& engine, const auto& ffmpeg) {
      return static_cast<double>(engine.file.lost - ffmpeg.file.lost);
    });
    const auto cpu = pairs(rounds, [](const auto& engine, const auto& ffmpeg) {
      // Above 1 when the engine used more CPU per recorded second, its ahead time included.
      return engine.cpuPerSecond() / ffmpeg.cpuPerSecond();
    });
    const auto memory = pairs(rounds, [](const auto& engine, const auto& ffmpeg) {
      return static_cast<double>(engine.peakKiB) / static_cast<double>(ffmpeg.peakKiB);
    });
    std::printf("  engine against FFmpeg, round by round: pictures lost (the engine's less FFmpeg's) %s, CPU %s of "
                "FFmpeg's, peak memory %s\n",
                spreadText(spreadOf(lost), "%.1f").c_str(), spreadText(spreadOf(cpu), "%.2f").c_str(),
                spreadText(spreadOf(memory), "%.2f").c_str());
    // Losses of all rounds pooled into one count by cause.
    std::vector<LossTrace::Loss> losses;
    for (const RunOutcome& run : rounds.engine) {
      if (run.engine) losses.insert(losses.end(), run.engine->losses.begin(), run.engine->losses.end());
    }
    std::printf("  where the engine lost pictures, over all rounds: %s\n", countsOf(losses).text().c_str());
  }
  // Printed after every kind's summary, so the stage tables come last.
  for (const KindRounds& rounds : kinds) printStagesOver(rounds);
}
