#include "ai/subtitles/TimeLimitedRecognition.h"

#include <future>
#include <thread>

TimeLimitedRecognition::TimeLimitedRecognition(std::shared_ptr<SpeechTranscriber> transcriber,
                                               std::chrono::milliseconds limit)
    : transcriber_(std::move(transcriber)), limit_(limit) {}

TimeLimitedRecognition::Result TimeLimitedRecognition::recognize(std::vector<int16_t> samples) {
  std::promise<std::optional<RecognizedSpeech>> promise;
  auto heard = promise.get_future();
  // Detached: a thread stuck in the recogniser cannot be joined, and the job
  // must not wait for it.
  std::thread([transcriber = transcriber_, samples = std::move(samples), promise = std::move(promise)]() mutable {
    promise.set_value(transcriber->recognize(samples));
  }).detach();
  if (heard.wait_for(limit_) != std::future_status::ready) return {Outcome::timedOut, {}};
  auto speech = heard.get();
  if (!speech) return {Outcome::failed, {}};
  return {Outcome::recognized, std::move(*speech)};
}
