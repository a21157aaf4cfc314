#include "platform/speech/pocketsphinx/PocketsphinxRecognition.h"

#include <QFile>
#include <QStringList>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString englishLocale = u"en-US"_s;

// Audio goes to the decoder in blocks of this many samples; its voice
// activity detector decides after each block whether speech goes on.
constexpr size_t blockSamples = 2048;

// One pocketsphinx decoder. Each stretch of audio is a stream of its own, cut
// into utterances where the voice activity detector hears speech end, as the
// decoder is meant to be fed; word times count from the stream's start.
class PocketsphinxTranscriber : public SpeechTranscriber {
 public:
  explicit PocketsphinxTranscriber(ps_decoder_t* decoder) : decoder_(decoder) {}
  ~PocketsphinxTranscriber() override { ps_free(decoder_); }
  PocketsphinxTranscriber(const PocketsphinxTranscriber&) = delete;
  PocketsphinxTranscriber& operator=(const PocketsphinxTranscriber&) = delete;

  std::optional<RecognizedSpeech> recognize(std::span<const int16_t> samples) override {
    if (ps_start_stream(decoder_) < 0 || ps_start_utt(decoder_) < 0) return std::nullopt;
    RecognizedSpeech heard;
    bool speaking = false;
    for (size_t at = 0; at < samples.size(); at += blockSamples) {
      const size_t count = std::min(blockSamples, samples.size() - at);
      if (ps_process_raw(decoder_, samples.data() + at, count, FALSE, FALSE) < 0) {
        ps_end_utt(decoder_);
        return std::nullopt;
      }
      if (ps_get_in_speech(decoder_)) {
        speaking = true;
      } else if (speaking) {
        speaking = false;
        if (!endUtterance(heard) || ps_start_utt(decoder_) < 0) return std::nullopt;
      }
    }
    if (!endUtterance(heard)) return std::nullopt;
    QStringList words;
    for (const RecognizedWord& word : heard.words) words << word.text;
    heard.text = words.join(u' ');
    return heard;
  }

 private:
  bool endUtterance(RecognizedSpeech& heard) {
    if (ps_end_utt(decoder_) < 0) return false;
    constexpr double frameSeconds = 0.01;
    for (ps_seg_t* segment = ps_seg_iter(decoder_); segment; segment = ps_seg_next(segment)) {
      const auto word = PocketsphinxRecognition::readableWord(QString::fromUtf8(ps_seg_word(segment)));
      if (!word) continue;
      int first = 0;
      int last = 0;  // inclusive
      ps_seg_frames(segment, &first, &last);
      heard.words.push_back({*word, first * frameSeconds, (last - first + 1) * frameSeconds});
    }
    return true;
  }

  ps_decoder_t* const decoder_;
};

}  // namespace

QString PocketsphinxRecognition::defaultModelFolder() { return QStringLiteral(POCKETSPHINX_MODEL_FOLDER); }

PocketsphinxRecognition::PocketsphinxRecognition(QString modelFolder) : modelFolder_(std::move(modelFolder)) {}

QString PocketsphinxRecognition::acousticModel() const { return modelFolder_ + u"/en-us/en-us"_s; }
QString PocketsphinxRecognition::languageModel() const { return modelFolder_ + u"/en-us/en-us.lm.bin"_s; }
QString PocketsphinxRecognition::dictionary() const { return modelFolder_ + u"/en-us/cmudict-en-us.dict"_s; }

QStringList PocketsphinxRecognition::availableLocales() const {
  const bool installed =
      QFile::exists(acousticModel() + u"/mdef"_s) && QFile::exists(languageModel()) && QFile::exists(dictionary());
  return installed ? QStringList{englishLocale} : QStringList{};
}

std::shared_ptr<SpeechTranscriber> PocketsphinxRecognition::transcriber(const QString& localeIdentifier) {
  if (localeIdentifier != englishLocale || !availableLocales().contains(englishLocale)) return nullptr;
  // The decoder's log would go to standard error; it is the program's own
  // business, and the setting is global, so it is made once.
  static std::once_flag quiet;
  std::call_once(quiet, [] { err_set_logfp(nullptr); });
  const QByteArray hmm = QFile::encodeName(acousticModel());
  const QByteArray lm = QFile::encodeName(languageModel());
  const QByteArray dict = QFile::encodeName(dictionary());
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                                 dict.constData(), nullptr);
  if (!config) return nullptr;
  ps_decoder_t* decoder = ps_init(config);
  cmd_ln_free_r(config);  // the decoder holds its own reference
  if (!decoder) return nullptr;
  return std::make_shared<PocketsphinxTranscriber>(decoder);
}

std::optional<QString> PocketsphinxRecognition::readableWord(const QString& decoderWord) {
  if (decoderWord.isEmpty() || decoderWord.startsWith(u'<') || decoderWord.startsWith(u'[') ||
      decoderWord.startsWith(u"++"_s)) {
    return std::nullopt;
  }
  const qsizetype variant = decoderWord.indexOf(u'(');
  if (variant > 0 && decoderWord.endsWith(u')')) return decoderWord.left(variant);
  return decoderWord;
}
