/*
 * Tests AILectureSummarizer's SRT reading. parseSRT splits subtitle text into cues of start, end
 * and joined text, and parseSRTTime turns one time stamp into seconds. A block with bad timing or
 * no text is dropped without stopping the rest, and cues keep file order.
 */
#include "ai/AILectureSummarizer.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using Cues = std::vector<LectureSummaryCue>;

// gtest calls this overload to print a cue as start-end and quoted text when an expectation fails.
inline void PrintTo(const LectureSummaryCue& cue, std::ostream* out) {
  *out << cue.start << "-" << cue.end << " '" << cue.text.toStdString() << "'";
}

TEST(SubtitleReader, readsTheNoSpeechPlaceholderDocument) {
  // The no-speech placeholder is read as an ordinary cue, not recognised or dropped.
  const QString placeholder = u"1\n00:00:00,000 --> 00:00:02,000\n(인식된 음성이 없습니다 / No speech detected)\n"_s;
  EXPECT_EQ(AILectureSummarizer::parseSRT(placeholder),
            (Cues{{0, 2, u"(인식된 음성이 없습니다 / No speech detected)"_s}}));
}

TEST(SubtitleReader, windowsLineEndsReadTheSameAsLineFeeds) {
  const QString unix =
      u"1\n00:00:00,000 --> 00:00:02,400\nA\n\n2\n00:00:03,000 --> 00:00:05,500\nB\n"_s;
  // Every line feed becomes CR LF, so both inputs must give identical cues.
  QString windows = unix;
  windows.replace(u"\n"_s, u"\r\n"_s);
  const Cues expected{{0, 2.4, u"A"_s}, {3, 5.5, u"B"_s}};
  EXPECT_EQ(AILectureSummarizer::parseSRT(unix), expected);
  EXPECT_EQ(AILectureSummarizer::parseSRT(windows), expected);
}

// The number line is optional and never checked. The timing line needs exactly one arrow and two
// full hour:minute:second times. Text lines are trimmed and joined with single spaces, and text of
// whitespace only drops the block. An end before the start is kept unchanged, while a NaN,
// infinite or overflowing time drops the block.
TEST(SubtitleReader, blocksAreKeptOrDroppedByTheirTimingAndText) {
  struct Row {
    const char* what;
    QString block;
    Cues cues;
  };
  const Row rows[] = {
      {"end with minutes and seconds only", u"1\n00:00:01,000 --> 00:02,000\nText"_s, {}},
      {"timing line without text", u"1\n00:00:01,000 --> 00:00:02,000"_s, {}},
      {"no number line", u"00:00:01,000 --> 00:00:02,000\nText"_s, {{1, 2, u"Text"_s}}},
      {"three text lines", u"7\n00:00:01,000 --> 00:00:02,000\none\ntwo\nthree"_s, {{1, 2, u"one two three"_s}}},
      {"spaces and tabs around the text", u"1\n00:00:01,000 --> 00:00:02,000\n \tText\t "_s, {{1, 2, u"Text"_s}}},
      {"text of spaces only", u"1\n00:00:01,000 --> 00:00:02,000\n  \t"_s, {}},
      {"no timing line", u"1\nText only"_s, {}},
      {"two arrows", u"1\n00:00:01,000 --> 00:00:02,000 --> 00:00:03,000\nText"_s, {}},
      {"number line not checked", u"abc\n00:00:01,000 --> 00:00:02,000\nText"_s, {{1, 2, u"Text"_s}}},
      {"end before start is kept as it is", u"1\n00:00:05,000 --> 00:00:02,000\nText"_s, {{5, 2, u"Text"_s}}},
      {"a time that is not a number", u"1\nnan:00:00,000 --> 00:00:02,000\nText"_s, {}},
      {"an infinite time", u"1\n00:00:01,000 --> inf:00:00\nText"_s, {}},
      {"a time too large to be finite", u"1\n00:00:01,000 --> 1e400:00:00\nText"_s, {}},
      {"Korean and emoji text", u"1\n00:00:01,000 --> 00:00:02,000\n세포 분열 👩‍🔬"_s, {{1, 2, u"세포 분열 👩‍🔬"_s}}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AILectureSummarizer::parseSRT(row.block), row.cues) << row.what;
  }
}

// The malformed middle block is skipped, and the remaining cues stay in file order rather than
// being sorted by start.
TEST(SubtitleReader, cuesComeInFileOrderAndMalformedBlocksAreSkipped) {
  const QString text =
      u"1\n00:00:10,000 --> 00:00:12,000\nlater\n\n2\n00:00:01 --> broken\nbad\n\n3\n00:00:01,000 --> 00:00:02,000\nearlier\n"_s;
  EXPECT_EQ(AILectureSummarizer::parseSRT(text), (Cues{{10, 12, u"later"_s}, {1, 2, u"earlier"_s}}));
}

// Exactly three fields are needed. Empty fields from doubled colons are ignored, so "00::01:02"
// reads as 62, and "1:2:3" gives 3600 + 120 + 3 = 3723. The fraction may follow a comma or a
// point, but only once. Outer whitespace is trimmed, while a space inside rejects the stamp. Hours
// have no upper bound and may be negative, but NaN, infinity, hex and overflow are refused.
TEST(SubtitleReader, timesReadAsSeconds) {
  struct Row {
    QString text;
    std::optional<double> seconds;
  };
  const Row rows[] = {
      {u"00:00:00,000"_s, 0},         {u"00:01:02.5"_s, 62.5},         {u"00:01:02,5"_s, 62.5},
      {u"1:2:3"_s, 3723},             {u"01:02"_s, std::nullopt},      {u"00:01:xx"_s, std::nullopt},
      {u"00::01:02"_s, 62},           {u" \t00:00:01,500\t "_s, 1.5},  {u"00: 01:02"_s, std::nullopt},
      {u"100:00:00,000"_s, 360000},   {u"-1:00:00"_s, -3600},          {u"00:00:01,000,5"_s, std::nullopt},
      {u"nan:00:00"_s, std::nullopt}, {u"00:00:inf"_s, std::nullopt},  {u"0x1:00:00"_s, std::nullopt},
      {u"1e400:00:00"_s, std::nullopt}, {u""_s, std::nullopt},         {u"1:2:3:4"_s, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AILectureSummarizer::parseSRTTime(row.text), row.seconds) << row.text.toStdString();
  }
}
