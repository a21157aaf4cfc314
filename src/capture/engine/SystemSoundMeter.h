#pragma once

#include <atomic>
#include <functional>
#include <vector>

class EngineOptions;
class MicrophoneSource;
struct AudioSampleBuffer;

// The meter of the system's sound, shown at most every 50 ms. Called from
// any thread: the sound client's (the idle monitor), the writer queue (a
// session), the main thread (the sound switched off).
class SystemSoundMeter {
 public:
  // Takes each reading to the main thread.
  using Report = std::function<void(float level, const std::vector<double>& bars)>;

  SystemSoundMeter(EngineOptions& options, MicrophoneSource* microphone, Report report);

  // A reading the sound's mix made.
  void show(float level, const std::vector<double>& bars);
  // The meter alone: while paused, and for the idle monitor between sessions.
  void measure(const AudioSampleBuffer& buffer);
  // The system's sound is switched off: the meter falls still at once.
  void showIdle();

 private:
  EngineOptions& options_;
  MicrophoneSource* const microphone_;
  const Report report_;
  std::atomic<double> lastShownSeconds_{0.0};  // any thread
};
