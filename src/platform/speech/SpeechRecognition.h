#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// One recognised word, its times in seconds from the start of the audio
// handed to the recogniser.
struct RecognizedWord {
  QString text;
  double start = 0;
  double duration = 0;

  bool operator==(const RecognizedWord&) const = default;
};

// What was heard in one stretch of audio: the words in order, and the whole
// text as the recogniser writes it.
struct RecognizedSpeech {
  std::vector<RecognizedWord> words;
  QString text;
};

// A recogniser with the models of one language loaded. It recognises one
// stretch of audio at a time; successive calls may come from different
// threads, never at once.
class SpeechTranscriber {
 public:
  // Audio is mono, signed 16-bit, at this rate.
  static constexpr int sampleRate = 16000;

  virtual ~SpeechTranscriber() = default;

  // None when recognition failed; no words when nothing was said.
  virtual std::optional<RecognizedSpeech> recognize(std::span<const int16_t> samples) = 0;
};

// Speech recognition on this machine.
class SpeechRecognition {
 public:
  virtual ~SpeechRecognition() = default;

  // Whether the user lets this program recognise speech, asking if needed.
  virtual bool requestPermission() = 0;
  // Locale identifiers ("en-US") that can be recognised here.
  virtual QStringList availableLocales() const = 0;
  // A recogniser for the locale, its models loaded; null when there is none.
  virtual std::shared_ptr<SpeechTranscriber> transcriber(const QString& localeIdentifier) = 0;
};
