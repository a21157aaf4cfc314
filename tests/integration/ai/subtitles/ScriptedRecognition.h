#pragma once

#include "platform/speech/SpeechRecognition.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A recogniser whose answers the test scripts. It counts the samples of
// every piece handed to it; `answer` runs on the recognition thread.
class ScriptedRecognition : public SpeechRecognition {
 public:
  using Answer = std::function<std::optional<RecognizedSpeech>(int call, std::span<const int16_t> samples)>;

  explicit ScriptedRecognition(Answer answer, bool permitted = true);

  bool requestPermission() override { return permitted_; }
  QStringList availableLocales() const override { return {QStringLiteral("en-US")}; }
  std::shared_ptr<SpeechTranscriber> transcriber(const QString& localeIdentifier) override;

  // Sample counts of the pieces recognised so far, in order.
  std::vector<size_t> pieceSizes() const;
  int transcribersMade() const;

 private:
  class Transcriber;

  const Answer answer_;
  const bool permitted_;
  mutable std::mutex mutex_;
  std::vector<size_t> pieceSizes_;
  int transcribersMade_ = 0;
};
