/*
 * Hands out transcribers that report back to their one ScriptedRecognition: each recognize call
 * logs its piece size under the shared mutex and then asks the scripted answer, with calls
 * numbered in arrival order across every transcriber made.
 */
#include "ScriptedRecognition.h"

class ScriptedRecognition::Transcriber : public SpeechTranscriber {
 public:
  explicit Transcriber(ScriptedRecognition& owner) : owner_(owner) {}

  std::optional<RecognizedSpeech> recognize(std::span<const int16_t> samples) override {
    int call = 0;
    {
      std::lock_guard lock(owner_.mutex_);
      // The call number is the count of pieces logged before this one, read and bumped under one
      // lock so no two pieces share a number; the answer runs after the lock is released, so a
      // slow script does not block pieceSizes().
      call = static_cast<int>(owner_.pieceSizes_.size());
      owner_.pieceSizes_.push_back(samples.size());
    }
    return owner_.answer_(call, samples);
  }

 private:
  ScriptedRecognition& owner_;
};

ScriptedRecognition::ScriptedRecognition(Answer answer, bool permitted)
    : answer_(std::move(answer)), permitted_(permitted) {}

std::shared_ptr<SpeechTranscriber> ScriptedRecognition::transcriber(const QString& localeIdentifier) {
  // An unlisted locale gets null and is not counted as a transcriber made.
  if (!availableLocales().contains(localeIdentifier)) return nullptr;
  std::lock_guard lock(mutex_);
  ++transcribersMade_;
  return std::make_shared<Transcriber>(*this);
}

std::vector<size_t> ScriptedRecognition::pieceSizes() const {
  std::lock_guard lock(mutex_);
  return pieceSizes_;
}

int ScriptedRecognition::transcribersMade() const {
  std::lock_guard lock(mutex_);
  return transcribersMade_;
}
