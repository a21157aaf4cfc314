/*
 * Pins the text of the subtitle (.srt) and transcript (.txt) files built from recognized cues. Two
 * table tests fix how seconds become time stamps. The document tests compare whole outputs with
 * golden files read from GOLDEN_FOLDER, and the last test checks the language options a transcript
 * can be made in. A fixed creation time is passed in so the transcript header is reproducible;
 * only one test lets it default to the current time.
 */
#include "ai/subtitles/SubtitleDocuments.h"

#include "core/Localization.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Reads a golden file as UTF-8; a failed open is reported as a test failure but still returns an
// empty string, so the comparison that follows fails as well.
QString golden(const QString& name) {
  QFile file(QStringLiteral(GOLDEN_FOLDER) + u'/' + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

// Fixed timestamp given to the transcript builder so the golden files can contain its date and
// time.
const QDateTime createdAt(QDate(2024, 3, 5), QTime(9, 7, 59));

}  // namespace

TEST(SubtitleDocuments, srtTimesToTheNearestMillisecond) {
  const struct {
    double seconds;
    const char* stamp;
  } table[] = {
      {0, "00:00:00,000"},          {-3, "00:00:00,000"},        {1.0005, "00:00:01,001"},
      {1.0004, "00:00:01,000"},     {12.3456, "00:00:12,346"},   {59.9996, "00:01:00,000"},
      {61.25, "00:01:01,250"},      {3599.9995, "01:00:00,000"}, {7200, "02:00:00,000"},
      {359999.999, "99:59:59,999"}, {360000, "100:00:00,000"},   {1234567.891, "342:56:07,891"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(SubtitleDocuments::formatSRTTime(row.seconds), QString::fromLatin1(row.stamp)) << row.seconds;
  }
}

// Transcript stamps truncate the fraction instead: 59.9 stays 00:59. The hour field appears only
// from 3600 seconds on.
TEST(SubtitleDocuments, transcriptTimesDropTheFraction) {
  const struct {
    double seconds;
    const char* stamp;
  } table[] = {
      {0, "00:00"},      {-1, "00:00"},      {59.9, "00:59"},      {60, "01:00"},
      {3599.9, "59:59"}, {3600, "01:00:00"}, {7325.2, "02:02:05"}, {360000, "100:00:00"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(SubtitleDocuments::formatTranscriptTime(row.seconds), QString::fromLatin1(row.stamp)) << row.seconds;
  }
}

TEST(SubtitleDocuments, srtDocumentMatchesItsGoldenFile) {
  const std::vector<SubtitleCue> cues{{1, 0.0, 2.4, u"A"_s}, {2, 3.0, 5.5, u"B"_s}};
  EXPECT_EQ(SubtitleDocuments::buildSRTString(cues), golden(u"two-cues.srt"_s));
}

TEST(SubtitleDocuments, noCuesGiveThePlaceholderSubtitle) {
  EXPECT_EQ(SubtitleDocuments::buildSRTString({}), golden(u"no-speech.srt"_s));
}

// Markup, non-ASCII letters and long lines are neither escaped nor wrapped; a cue is its number,
// the time line and the text, ending in one newline.
TEST(SubtitleDocuments, srtTextsAreWrittenAsTheyAre) {
  const QString text = u"<b>Ünïcødé</b> & 한국어 텍스트 that is far longer than any subtitle line would be"_s;
  EXPECT_EQ(SubtitleDocuments::buildSRTString({{7, 1, 2, text}}),
            u"7\n00:00:01,000 --> 00:00:02,000\n"_s + text + u'\n');
}

TEST(SubtitleDocuments, transcriptMatchesItsGoldenFileInEitherLanguage) {
  // Cue 2 at 3599.9 and cue 3 at 3600 straddle the point where transcript stamps gain an hour
  // field.
  const std::vector<SubtitleCue> cues{
      {1, 0.4, 2.0, u"A"_s}, {2, 3599.9, 3601, u"안녕하세요, 여러분."_s}, {3, 3600, 3602, u"B"_s}};
  // Both interface languages must yield the same golden file, so the transcript's wording does not
  // follow the interface language.
  for (AppLanguage language : {AppLanguage::ko, AppLanguage::en}) {
    L10n::setCurrent(language);
    EXPECT_EQ(SubtitleDocuments::buildTXTTranscriptString(u"강의 녹화.mp4"_s, cues, createdAt),
              golden(u"three-cues.txt"_s));
  }
}

TEST(SubtitleDocuments, noCuesGiveThePlaceholderTranscript) {
  EXPECT_EQ(SubtitleDocuments::buildTXTTranscriptString(u"clip.m4a"_s, {}, createdAt), golden(u"no-speech.txt"_s));
}

// Without a time argument the builder uses the current time; reading the clock before and after
// the call accepts either minute should the minute change in between.
TEST(SubtitleDocuments, transcriptIsDatedNow) {
  const QString before = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm"_s);
  const QStringList lines = SubtitleDocuments::buildTXTTranscriptString(u"a.mp4"_s, {}).split(u'\n');
  const QString after = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm"_s);
  ASSERT_GE(lines.size(), 4);
  // The fourth header line carries the creation time after a Korean label.
  EXPECT_TRUE(lines[3] == u"생성 일시: "_s + before || lines[3] == u"생성 일시: "_s + after) << lines[3].toStdString();
}

TEST(TranscriptLanguageOption, casesRawValuesAndTitles) {
  QStringList raw;
  QStringList titles;
  // Every option must round-trip through its raw value, and allCases yields the options in the
  // order listed below.
  for (TranscriptLanguageOption option : allCases(TranscriptLanguageOption{})) {
    raw << rawValue(option);
    titles << displayTitle(option);
    EXPECT_EQ(fromRawValue<TranscriptLanguageOption>(rawValue(option)), option);
  }
  EXPECT_EQ(raw, (QStringList{u"ko-KR"_s, u"en-US"_s, u"ja-JP"_s}));
  EXPECT_EQ(titles, (QStringList{u"🇰🇷 한국어 (ko-KR)"_s, u"🇺🇸 English (en-US)"_s, u"🇯🇵 日本語 (ja-JP)"_s}));
  // fromRawValue matches exactly: underscores, bare language codes, other letter case, empty and
  // padded strings are all rejected.
  for (const QString& other : {u"ko_KR"_s, u"ko"_s, u"en-us"_s, u"EN-US"_s, u""_s, u" en-US"_s}) {
    EXPECT_FALSE(fromRawValue<TranscriptLanguageOption>(other)) << other.toStdString();
  }
}
