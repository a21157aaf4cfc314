#pragma once

#include "platform/speech/SpeechRecognition.h"

#include <QString>

#include <optional>

// Speech recognition by pocketsphinx with Debian's US English models: the
// only recogniser that runs on this machine without a network. Linux asks no
// permission for it.
class PocketsphinxRecognition : public SpeechRecognition {
 public:
  // Debian's pocketsphinx-en-us puts its models here.
  static QString defaultModelFolder();

  explicit PocketsphinxRecognition(QString modelFolder = defaultModelFolder());

  bool requestPermission() override { return true; }
  // "en-US" when its models are installed, else nothing.
  QStringList availableLocales() const override;
  std::shared_ptr<SpeechTranscriber> transcriber(const QString& localeIdentifier) override;

  // A word as the decoder wrote it, made readable: none for its silence and
  // filler tokens ("<s>", "<sil>", "[NOISE]"), and "word" for a pronunciation
  // variant "word(2)".
  static std::optional<QString> readableWord(const QString& decoderWord);

 private:
  QString acousticModel() const;
  QString languageModel() const;
  QString dictionary() const;

  const QString modelFolder_;
};
