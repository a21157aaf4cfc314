/*
 * Runs the whole subtitle job with PocketsphinxRecognition on synthesised spoken recordings, on
 * silence and on a picture-only file, checking that it writes well-formed SubRip and transcript
 * files beside the media, reports progress off the main thread and turns away locales it has no
 * model for. Recordings are built once per process by SpokenRecordings; since recognition is
 * inexact, the spoken test checks structure and a share of the words rather than exact text.
 */
#include "SpokenRecordings.h"
#include "SubtitleJobFixture.h"

#include "EventLoopWait.h"
#include "ai/subtitles/SubtitleDocuments.h"
#include "core/Localization.h"
#include "core/MainQueue.h"
#include "platform/speech/pocketsphinx/PocketsphinxRecognition.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The whole job with the real recogniser: speech made by flite, encoded by
// the ffmpeg tool, recognised by pocketsphinx with Debian's models.
namespace {

// The sentences the spoken recordings say.
constexpr int spokenSentences = 3;

QStringList wordsOf(const QString& text) {
  // Lowercases and turns everything but letters, apostrophes and spaces into spaces, so "Don't
  // stop." gives [don't, stop].
  static const QRegularExpression notLetters(u"[^a-z' ]"_s);
  return text.toLower().replace(notLetters, u" "_s).split(u' ', Qt::SkipEmptyParts);
}

class SubtitleSpeech : public SubtitleJobFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    SubtitleJobFixture::SetUp();
    L10n::setCurrent(AppLanguage::en);
  }

  QString spoken(const QString& extension) {
    return recording(u"spoken."_s + extension,
                     [](const QString& path) { return SpokenRecordings::makeSpoken(path, spokenSentences); });
  }

  // Through the asynchronous entry, as the library window calls it.
  AISubtitleGenerator::Result runAsync(const QString& media, const QString& locale) {
    // generateSRTAndTranscript returns at once; the completion callback stores the result, and
    // spinUntil runs the event loop for up to 240 s until it appears.
    std::optional<AISubtitleGenerator::Result> result;
    AISubtitleGenerator::generateSRTAndTranscript(
        media, locale, recognition,
        [this](double fraction, const QString& status) {
          // Progress arrives on the job's thread, so the list is guarded; progressOnMain becomes
          // true if even one report arrives on the main thread.
          std::lock_guard lock(progressMutex);
          progress.emplace_back(fraction, status);
          progressOnMain = progressOnMain || MainQueue::isCurrentThreadMain();
        },
        [&result](AISubtitleGenerator::Result done) {
          EXPECT_TRUE(MainQueue::isCurrentThreadMain());
          result = std::move(done);
        });
    EXPECT_TRUE(spinUntil([&] { return result.has_value(); }, 240s));
    // A job that never ends yields a test error, so the checks that follow fail instead of
    // throwing on an empty optional.
    return result.value_or(AppError{u"test"_s, 0, u"the job did not end"_s});
  }

  std::shared_ptr<PocketsphinxRecognition> recognition = std::make_shared<PocketsphinxRecognition>();
  std::mutex progressMutex;
  std::vector<std::pair<double, QString>> progress;
  bool progressOnMain = false;
};

}  // namespace

TEST_P(SubtitleSpeech, spokenRecordingGetsSubtitlesAndATranscriptBesideIt) {
  const QString media = spoken(QString::fromLatin1(GetParam()));
  const double duration = SpokenRecordings::probedDuration(media);
  ASSERT_FALSE(std::isnan(duration));

  const auto output = succeeded(runAsync(media, u"en-US"_s));
  EXPECT_FALSE(progressOnMain);
  ASSERT_FALSE(progress.empty());
  // The recording fits in a single 48 s piece, so the first report is segment 1/1 at 0%.
  EXPECT_EQ(progress.front(), std::make_pair(0.0, u"Transcribing audio… (Segment 1/1 · 0%)"_s));
  EXPECT_EQ(progress.back().first, 1.0);

  const auto cues = parseSrt(QString::fromUtf8(contents(beside(media, u"srt"_s))));
  ASSERT_TRUE(cues) << contents(beside(media, u"srt"_s)).toStdString();
  ASSERT_FALSE(cues->empty());
  EXPECT_EQ(static_cast<int>(cues->size()), output.cueCount);
  QStringList heard;
  for (size_t i = 0; i < cues->size(); ++i) {
    const SubtitleCue& cue = (*cues)[i];
    EXPECT_EQ(cue.index, static_cast<int>(i) + 1);
    EXPECT_GE(cue.startTime, 0.0);
    // Each cue must last at least 0.6 s, with 1.5 ms allowed for the millisecond rounding of both
    // times in the file.
    EXPECT_GE(cue.endTime, cue.startTime + 0.6 - 0.0015);
    EXPECT_LE(cue.endTime, duration);
    if (i > 0) {
      EXPECT_GE(cue.startTime, (*cues)[i - 1].startTime);
    }
    // Speech starts after a second of noise.
    EXPECT_GE(cue.startTime, 0.8);
    EXPECT_FALSE(cue.text.isEmpty());
    // Cue text must stay within 42 characters.
    EXPECT_LE(cue.text.size(), 42);
    heard << wordsOf(cue.text);
  }

  // Recognition is not exact: most of the words said must be there.
  const QStringList said = wordsOf(SpokenRecordings::sentences().mid(0, spokenSentences).join(u' '));
  // Each said word removes at most one heard copy, so a word said twice must be heard twice to
  // count twice; at least 70% must match, e.g. 20 said words need 20·7/10 = 14.
  QStringList unmatched = heard;
  int found = 0;
  for (const QString& word : said) found += unmatched.removeOne(word) ? 1 : 0;
  EXPECT_GE(found, said.size() * 7 / 10) << "heard: " << heard.join(u' ').toStdString();

  EXPECT_EQ(contents(output.txtPath), output.previewText.toUtf8());
  const QStringList lines = output.previewText.split(u'\n');
  // Six header lines, one line per cue, then the empty string that follows the final newline.
  ASSERT_EQ(lines.size(), 6 + output.cueCount + 1);
  EXPECT_EQ(lines[2], u"원본 파일: spoken."_s + QString::fromLatin1(GetParam()));
  // The first cue must begin between 1 and 2 s, so its transcript line reads [00:01].
  EXPECT_EQ(lines[6], u"[00:01] "_s + cues->front().text);
  EXPECT_TRUE(scratchFolders().isEmpty());
}

// Runs the spoken test once for each container, mp4 and m4a.
INSTANTIATE_TEST_SUITE_P(Containers, SubtitleSpeech, ::testing::Values("mp4", "m4a"));

TEST_F(SubtitleSpeech, silenceGivesThePlaceholderDocuments) {
  const QString media =
      recording(u"silence.m4a"_s, [](const QString& path) { return SpokenRecordings::makeSilent(path, 4); });
  // Called directly with no progress callback, a default stop token and default options.
  const auto output = succeeded(AISubtitleGenerator::generate(media, u"en-US"_s, *recognition, {}, {}));
  EXPECT_EQ(output.cueCount, 0);
  // No cues still give both documents: the SubRip builder's output for an empty list, and a
  // transcript ending in the no-speech line.
  EXPECT_EQ(contents(output.srtPath), SubtitleDocuments::buildSRTString({}).toUtf8());
  EXPECT_TRUE(output.previewText.endsWith(u"\n\n(인식된 음성이 없습니다 / No speech detected)\n"_s));
  EXPECT_EQ(contents(output.txtPath), output.previewText.toUtf8());
}

TEST_F(SubtitleSpeech, aFileWithoutSoundFailsBeforeAnythingIsMade) {
  const QString media =
      recording(u"picture.mp4"_s, [](const QString& path) { return SpokenRecordings::makePictureOnly(path, 2); });
  const AppError error = failed(AISubtitleGenerator::generate(media, u"en-US"_s, *recognition, {}, {}));
  EXPECT_EQ(error.domain, u"SolvaneSpeech"_s);
  EXPECT_EQ(error.code, -3);
  EXPECT_EQ(error.message, u"This file does not contain an audio track."_s);
  // Rejected before anything is made: only the media in videos and an empty temporary directory,
  // without even a scratch folder.
  EXPECT_EQ(QDir(videos()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"picture.mp4"_s}));
  EXPECT_TRUE(QDir(root() + u"/tmp"_s).isEmpty());
}

TEST_F(SubtitleSpeech, koreanAndJapaneseHaveNoRecogniserHere) {
  const QString media = spoken(u"m4a"_s);
  for (const QString& locale : {u"ko-KR"_s, u"ja-JP"_s}) {
    // This recogniser lists only en-US, so each other locale fails with -2, naming what is
    // available and leaving no file or scratch folder.
    const AppError error = failed(AISubtitleGenerator::generate(media, locale, *recognition, {}, {}));
    EXPECT_EQ(error.domain, u"SolvaneSpeech"_s);
    EXPECT_EQ(error.code, -2);
    EXPECT_EQ(error.message, u"Speech recognition for "_s + locale +
                                 u" is not available on this computer. Languages this build can transcribe: en-US"_s);
  }
  EXPECT_EQ(QDir(videos()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"spoken.m4a"_s}));
  EXPECT_TRUE(QDir(root() + u"/tmp"_s).isEmpty());
}
