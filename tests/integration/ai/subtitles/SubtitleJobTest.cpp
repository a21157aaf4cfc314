/*
 * Runs AISubtitleGenerator::generate on generated noise recordings with a ScriptedRecognition, so
 * the recognised words are known in advance and only the job's own behaviour is tested: how media
 * is cut into pieces, the progress it reports, where words land in media time, what it writes or
 * leaves untouched on failure, the per-piece time limit, cancellation and the permission check.
 * Each test collects progress through run() and reads the recogniser's piece log afterwards.
 */
#include "ScriptedRecognition.h"
#include "SpokenRecordings.h"
#include "SubtitleJobFixture.h"

#include "ai/subtitles/SubtitleDocuments.h"
#include "core/Localization.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Real recordings read through FFmpeg, a scripted recogniser: the job's own
// rules for pieces, progress, failures, time limits and cancellation.
namespace {

class SubtitleJob : public SubtitleJobFixture {
 protected:
  void SetUp() override {
    SubtitleJobFixture::SetUp();
    L10n::setCurrent(AppLanguage::en);
  }

  // Built once per process and copied fresh into each test's videos folder.
  QString noise100() {
    return recording(u"noise-100s.m4a"_s, [](const QString& path) { return SpokenRecordings::makeNoise(path, 100); });
  }

  // Every progress report is appended in order to progress, which tests compare as a whole; the
  // default stop token never requests a stop.
  AISubtitleGenerator::Result run(const QString& media, SpeechRecognition& recognition, std::stop_token stop = {},
                                  const AISubtitleGenerator::Options& options = {}) {
    return AISubtitleGenerator::generate(
        media, u"en-US"_s, recognition,
        [this](double fraction, const QString& status) { progress.emplace_back(fraction, status); }, stop, options);
  }

  // One word a second into every piece, named after the piece.
  static std::optional<RecognizedSpeech> oneWordPerPiece(int call, std::span<const int16_t>) {
    // The word is timed one second into its piece, so piece n's cue should start at 48·n + 1 s of
    // media time, and its text names the call that produced it.
    const QString word = u"piece"_s + QString::number(call);
    return RecognizedSpeech{{{word, 1.0, 0.5}}, word};
  }

  std::vector<std::pair<double, QString>> progress;
};

}  // namespace

TEST_F(SubtitleJob, recognisesFortyEightSecondPiecesAndPlacesTheirWordsInMediaTime) {
  const QString media = noise100();
  QStringList scratchDuringRecognition;
  ScriptedRecognition recognition([&](int call, std::span<const int16_t> samples) {
    // Read during the first call, while the job must still hold its scratch folder.
    if (call == 0) scratchDuringRecognition = scratchFolders();
    return oneWordPerPiece(call, samples);
  });
  const auto output = succeeded(run(media, recognition));

  // 48 s, 48 s and the 4 s left, at 16 kHz.
  const std::vector<size_t> sizes = recognition.pieceSizes();
  // At 16 kHz a 48 s piece is 48 × 16,000 = 768,000 samples; 100 s leaves 100 − 96 = 4 s, about
  // 64,000 samples, checked with a tolerance of 320 samples (20 ms).
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], 768'000u);
  EXPECT_EQ(sizes[1], 768'000u);
  EXPECT_NEAR(static_cast<double>(sizes[2]), 64'000, 320);

  // Before piece k of 3 the fraction is (k−1)/3 and the percentage is rounded down, so 2/3 shows
  // 66%, not 67%; formatting reports 0.98 and completion 1.0.
  const std::vector<std::pair<double, QString>> expectedProgress{
      {0.0, u"Transcribing audio… (Segment 1/3 · 0%)"_s},
      {1.0 / 3, u"Transcribing audio… (Segment 2/3 · 33%)"_s},
      {2.0 / 3, u"Transcribing audio… (Segment 3/3 · 66%)"_s},
      {0.98, u"Formatting .srt and .txt files…"_s},
      {1.0, u"✓ AI Subtitles (.srt) & Transcript (.txt) saved!"_s},
  };
  EXPECT_EQ(progress, expectedProgress);

  EXPECT_EQ(output.srtPath, beside(media, u"srt"_s));
  EXPECT_EQ(output.txtPath, beside(media, u"txt"_s));
  EXPECT_EQ(output.cueCount, 3);
  // Piece starts of 0, 48 and 96 s plus the word's 1 s give cue starts of 1, 49 and 97 s, the last
  // written as 00:01:37.
  EXPECT_EQ(contents(output.srtPath),
            "1\n00:00:01,000 --> 00:00:01,700\npiece0\n\n"
            "2\n00:00:49,000 --> 00:00:49,700\npiece1\n\n"
            "3\n00:01:37,000 --> 00:01:37,700\npiece2\n");
  EXPECT_EQ(contents(output.txtPath), output.previewText.toUtf8());
  EXPECT_TRUE(output.previewText.startsWith(QString(60, u'=') + u"\nSolvane — AI 자동 음성 기록록 (Transcript)\n"_s +
                                            u"원본 파일: noise-100s.m4a\n생성 일시: "_s));
  // Transcript lines carry each cue's start as minutes and seconds, so 97 s shows as [01:37].
  EXPECT_TRUE(output.previewText.endsWith(u"\n\n[00:01] piece0\n[00:49] piece1\n[01:37] piece2\n"_s));

  // A private scratch folder while the job ran, gone after it.
  ASSERT_EQ(scratchDuringRecognition.size(), 1);
  const QFileInfo scratch(root() + u"/tmp/"_s + scratchDuringRecognition[0]);
  // The scratch folder must be neither readable by group or others nor writable by others.
  EXPECT_EQ(scratch.permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther), QFile::Permissions());
  EXPECT_TRUE(scratchFolders().isEmpty());
}

TEST_F(SubtitleJob, aLastPieceOfATenthOfASecondIsSkippedWithoutProgress) {
  // 48.1 s gives one full 48 s piece and a rest of 0.1 s (1,600 samples).
  const QString media =
      recording(u"noise-48.1s.m4a"_s, [](const QString& path) { return SpokenRecordings::makeNoise(path, 48.1); });
  ScriptedRecognition recognition(oneWordPerPiece);
  succeeded(run(media, recognition));
  // The short rest counts in the segment total (1/2) but is never recognised and gets no progress
  // report, so the report after 0% is formatting at 0.98.
  EXPECT_EQ(recognition.pieceSizes(), (std::vector<size_t>{768'000}));
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0].second, u"Transcribing audio… (Segment 1/2 · 0%)"_s);
  EXPECT_EQ(progress[1].first, 0.98);
}

TEST_F(SubtitleJob, recognitionFailingEverywhereIsAnErrorAndKeepsTheOldPair) {
  const QString media = noise100();
  put(beside(media, u"srt"_s), "1\n00:00:01,000 --> 00:00:02,000\ngood\n");
  put(beside(media, u"txt"_s), "good transcript\n");
  // Every piece answers with nothing, which the job treats as a failed piece.
  ScriptedRecognition recognition([](int, std::span<const int16_t>) { return std::optional<RecognizedSpeech>(); });

  const AppError error = failed(run(media, recognition));
  EXPECT_EQ(error.domain, u"SolvaneSpeech"_s);
  EXPECT_EQ(error.code, -12);
  EXPECT_EQ(error.message, u"Speech recognition failed on every segment; no .srt or .txt was written."_s);
  EXPECT_EQ(recognition.pieceSizes().size(), 3u);  // every piece was tried
  // The older pair must stay byte for byte, and the videos folder must hold only the media and
  // those two files, with no partial output beside them.
  EXPECT_EQ(contents(beside(media, u"srt"_s)), "1\n00:00:01,000 --> 00:00:02,000\ngood\n");
  EXPECT_EQ(contents(beside(media, u"txt"_s)), "good transcript\n");
  EXPECT_EQ(QDir(videos()).entryList(QDir::Files | QDir::Hidden).size(), 3);
  EXPECT_TRUE(scratchFolders().isEmpty());
  EXPECT_NE(progress.back().first, 1.0);
}

TEST_F(SubtitleJob, aPieceWhoseRecognitionFailsOnlyContributesNothing) {
  const QString media = noise100();
  ScriptedRecognition recognition([](int call, std::span<const int16_t> samples) {
    // Only the second piece fails; its cue is simply absent and the others keep their own media
    // times.
    return call == 1 ? std::nullopt : oneWordPerPiece(call, samples);
  });
  const auto output = succeeded(run(media, recognition));
  EXPECT_EQ(output.cueCount, 2);
  EXPECT_TRUE(output.previewText.endsWith(u"\n[00:01] piece0\n[01:37] piece2\n"_s));
}

TEST_F(SubtitleJob, aRecognitionThatNeverReturnsEndsTheJobAtItsTimeLimit) {
  const QString media = noise100();
  put(beside(media, u"srt"_s), "old srt");
  put(beside(media, u"txt"_s), "old txt");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> stuckCallReturned = false;
  ScriptedRecognition recognition([&](int call, std::span<const int16_t> samples) {
    // Only the second call blocks, for up to 30 s or until released, far beyond the 1 s piece
    // limit set below.
    if (call == 1) {
      // Long enough to see the job give up, bounded so that a job that
      // waits for it fails the test instead of hanging it.
      released.wait_for(30s);
      stuckCallReturned = true;
    }
    return oneWordPerPiece(call, samples);
  });

  const auto started = std::chrono::steady_clock::now();
  AISubtitleGenerator::Options options;
  options.pieceTimeLimit = 1s;
  const AppError error = failed(run(media, recognition, {}, options));
  // The job must return soon after the 1 s limit, not wait out the stuck call's 30 s.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  EXPECT_EQ(error.code, -13);
  EXPECT_EQ(
      error.message,
      u"Speech recognition of segment 2/3 did not finish within 1 s; subtitle generation was stopped and no .srt or .txt was written."_s);
  EXPECT_EQ(contents(beside(media, u"srt"_s)), "old srt");
  EXPECT_EQ(contents(beside(media, u"txt"_s)), "old txt");
  EXPECT_TRUE(scratchFolders().isEmpty());
  // Once a piece overruns, no further piece is handed to the recogniser.
  EXPECT_EQ(recognition.pieceSizes().size(), 2u);  // nothing after the stuck piece

  // Lets the stuck call finish and waits up to 10 s for it, so the callback running on the job's
  // thread stops touching this test's locals before they go out of scope.
  release.set_value();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!stuckCallReturned && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(stuckCallReturned);
}

TEST_F(SubtitleJob, cancellingBetweenPiecesWritesNothingAndRemovesTheScratchFolder) {
  const QString media = noise100();
  std::stop_source stop;
  QStringList scratchDuringRecognition;
  ScriptedRecognition recognition([&](int call, std::span<const int16_t> samples) {
    scratchDuringRecognition = scratchFolders();
    stop.request_stop();  // noticed before the next piece, not during this one
    return oneWordPerPiece(call, samples);
  });

  const AppError error = failed(run(media, recognition, stop.get_token()));
  EXPECT_EQ(error.domain, u"SolvaneSpeech"_s);
  // Cancellation fails with -20 after only the first piece, leaving the videos folder holding just
  // the media.
  EXPECT_EQ(error.code, -20);
  EXPECT_EQ(recognition.pieceSizes().size(), 1u);
  EXPECT_EQ(scratchDuringRecognition.size(), 1);
  EXPECT_TRUE(scratchFolders().isEmpty());
  EXPECT_EQ(QDir(videos()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"noise-100s.m4a"_s}));
}

TEST_F(SubtitleJob, withoutPermissionNothingIsLoadedOrRead) {
  const QString media = noise100();
  // With permission refused, the job must stop before making a transcriber, reporting any progress
  // or creating a scratch folder.
  ScriptedRecognition recognition(oneWordPerPiece, false);
  const AppError error = failed(run(media, recognition));
  EXPECT_EQ(error.code, -1);
  EXPECT_EQ(error.message, u"Speech Recognition permission is required."_s);
  EXPECT_EQ(recognition.transcribersMade(), 0);
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(scratchFolders().isEmpty());
}

TEST_F(SubtitleJob, aFileFFmpegCannotOpenFailsWithItsReason) {
  ScriptedRecognition recognition(oneWordPerPiece);
  // Arbitrary bytes and an absent file both fail in the FFmpeg domain; the absent one carries the
  // system's no-such-file message.
  put(videos() + u"/broken.mp4"_s, "not a movie at all");
  const AppError broken = failed(run(videos() + u"/broken.mp4"_s, recognition));
  EXPECT_EQ(broken.domain, u"FFmpeg"_s);
  EXPECT_FALSE(broken.message.isEmpty());
  const AppError missing = failed(run(videos() + u"/missing.mp4"_s, recognition));
  EXPECT_EQ(missing.domain, u"FFmpeg"_s);
  EXPECT_EQ(missing.message, u"No such file or directory"_s);
  EXPECT_TRUE(recognition.pieceSizes().empty());
  EXPECT_TRUE(scratchFolders().isEmpty());
}
