#pragma once

#include "platform/speech/SpeechRecognition.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Runs one recognition on a thread of its own and waits for it at most a
// given time, so that a recogniser that never returns cannot hold the job
// forever. A call that overruns goes on in the background with its own share
// of the recogniser and the audio, and its result is dropped.
class TimeLimitedRecognition {
 public:
  enum class Outcome { recognized, failed, timedOut };
  struct Result {
    Outcome outcome = Outcome::failed;
    RecognizedSpeech speech;  // when recognized
  };

  TimeLimitedRecognition(std::shared_ptr<SpeechTranscriber> transcriber, std::chrono::milliseconds limit);

  Result recognize(std::vector<int16_t> samples);

 private:
  std::shared_ptr<SpeechTranscriber> transcriber_;
  std::chrono::milliseconds limit_;
};
