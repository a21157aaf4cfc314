/*
 * Checks the Pocketsphinx recognizer against speech made by flite and ffmpeg. One test maps the
 * decoder's words to plain text. The others check the single supported locale, the word timings of
 * a recording recognized twice and the empty result for silence.
 */
#include "IsolatedEnvironment.h"
#include "SpokenRecordings.h"

#include "platform/speech/pocketsphinx/PocketsphinxRecognition.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The samples of a 16 kHz mono PCM WAV file.
std::vector<int16_t> wavSamples(const QString& path) {
  // An unreadable file or one without a "data" tag gives no samples.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const qsizetype data = bytes.indexOf("data");
  if (data < 0) return {};
  // The samples start 8 bytes past the tag, after its 4-byte size field. With the tag at offset 36
  // of a 1000-byte file, this reads (1000 - 36 - 8) / 2 = 478 samples.
  std::vector<int16_t> samples((bytes.size() - data - 8) / 2);
  std::memcpy(samples.data(), bytes.constData() + data + 8, samples.size() * 2);
  return samples;
}

class Pocketsphinx : public IsolatedEnvironment {
 protected:
  static void SetUpTestSuite() {
    // The first two sentences, said once, with a second of noise before and after. The whole suite
    // shares them.
    const QString made = SpokenRecordings::makeSpoken(folder_.filePath(u"spoken.wav"_s), 2);
    ASSERT_EQ(made, QString());
    spoken_ = wavSamples(folder_.filePath(u"spoken.wav"_s));
  }

  static inline QTemporaryDir folder_;
  static inline std::vector<int16_t> spoken_;
  PocketsphinxRecognition recognition;
};

}  // namespace

TEST(PocketsphinxWords, fillersAndSilencesAreDroppedAndVariantsNamedPlainly) {
  const struct {
    const char* decoder;
    // Rows pair a decoder token with its expected readable word. Markers, fillers and the empty
    // string are dropped, and a numbered variant such as "and(12)" loses its suffix.
    const char* readable;  // null: dropped
  } table[] = {
      {"<s>", nullptr},      {"</s>", nullptr},       {"<sil>", nullptr},     {"[NOISE]", nullptr},
      {"[SPEECH]", nullptr}, {"++BREATH++", nullptr}, {"", nullptr},          {"today(2)", "today"},
      {"and(12)", "and"},    {"weather", "weather"},  {"o'clock", "o'clock"}, {"(", "("},
  };
  for (const auto& row : table) {
    const auto word = PocketsphinxRecognition::readableWord(QString::fromLatin1(row.decoder));
    if (row.readable) {
      EXPECT_EQ(word, QString::fromLatin1(row.readable)) << row.decoder;
    } else {
      EXPECT_FALSE(word) << row.decoder;
    }
  }
}

TEST_F(Pocketsphinx, englishIsTheOneLanguageAndNeedsItsModels) {
  EXPECT_TRUE(recognition.requestPermission());
  EXPECT_EQ(recognition.availableLocales(), QStringList{u"en-US"_s});
  EXPECT_TRUE(recognition.transcriber(u"en-US"_s));
  for (const QString& other : {u"ko-KR"_s, u"ja-JP"_s, u"en-us"_s, u"en"_s}) {
    EXPECT_FALSE(recognition.transcriber(other)) << other.toStdString();
  }
  // A model folder that does not exist leaves no locale and no transcriber.
  PocketsphinxRecognition withoutModels(root() + u"/no-models"_s);
  EXPECT_TRUE(withoutModels.availableLocales().isEmpty());
  EXPECT_FALSE(withoutModels.transcriber(u"en-US"_s));
}

TEST_F(Pocketsphinx, wordsComeTimedFromTheStartOfEachStretch) {
  ASSERT_FALSE(spoken_.empty());
  auto transcriber = recognition.transcriber(u"en-US"_s);
  ASSERT_TRUE(transcriber);
  const auto first = transcriber->recognize(spoken_);
  // The same stretch is given a second time, so the test can see whether times restart.
  const auto again = transcriber->recognize(spoken_);
  ASSERT_TRUE(first && again);
  ASSERT_GE(first->words.size(), 8u) << first->text.toStdString();

  QStringList texts;
  double previousEnd = 0;
  for (const RecognizedWord& word : first->words) {
    texts << word.text;
    EXPECT_FALSE(word.text.contains(u'<') || word.text.contains(u'[') || word.text.contains(u'('));
    // Each word starts no earlier than the previous one ended, with 1e-9 allowed for rounding.
    EXPECT_GE(word.start, previousEnd - 1e-9);  // in order, not overlapping
    EXPECT_GT(word.duration, 0.0);
    previousEnd = word.start + word.duration;
  }
  EXPECT_EQ(first->text, texts.join(u' '));
  // Speech begins after a second of noise, and ends before the stretch does.
  EXPECT_NEAR(first->words.front().start, 1.0, 0.3);
  // The last word ends within the stretch's own length in seconds.
  EXPECT_LE(previousEnd, double(spoken_.size()) / SpeechTranscriber::sampleRate);
  EXPECT_TRUE(first->text.contains(u"weather"_s)) << first->text.toStdString();
  // The second stretch counts its times from its own start again.
  ASSERT_FALSE(again->words.empty());
  // Both runs start their first word within 50 ms of each other.
  EXPECT_NEAR(again->words.front().start, first->words.front().start, 0.05);
}

TEST_F(Pocketsphinx, silenceIsHeardAsNothing) {
  auto transcriber = recognition.transcriber(u"en-US"_s);
  ASSERT_TRUE(transcriber);
  // Half a second of zeros.
  const std::vector<int16_t> silence(SpeechTranscriber::sampleRate / 2, 0);
  const auto heard = transcriber->recognize(silence);
  ASSERT_TRUE(heard);
  EXPECT_TRUE(heard->words.empty());
  EXPECT_TRUE(heard->text.isEmpty());
  // An empty stretch still yields a result, with no words in it.
  const auto nothing = transcriber->recognize({});
  ASSERT_TRUE(nothing);
  EXPECT_TRUE(nothing->words.empty());
}
