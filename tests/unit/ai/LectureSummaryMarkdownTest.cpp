/*
 * Checks how AILectureSummarizer writes a time in seconds as a clock text and renders a
 * LectureSummaryResult as one Markdown document. The stamp tests fix the clock format, including
 * what bad or huge inputs turn into. The markdown tests compare whole documents in a fixed order:
 * a title with the file name, a notice quote, overview, key points, and contents with one stamped
 * heading per section. A quiz and a note on skipped parts follow only when present, and every
 * heading and notice follows the chosen language.
 */
#include "ai/AILectureSummarizer.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// 65.9 gives 01:05, so fractions are cut off, not rounded, and 3599.99 stays 59:59 instead of
// rolling over to an hour. Hours appear only from 3600 on and are not padded (1:00:00), while
// minutes and seconds always take two digits. Negative values, NaN and negative infinity all print
// 00:00.
TEST(LectureSummaryMarkdown, stampsAreClockTexts) {
  struct Row {
    double seconds;
    QString text;
  };
  const Row rows[] = {
      {0, u"00:00"_s},         {65.9, u"01:05"_s},         {307, u"05:07"_s},
      {3599.99, u"59:59"_s},   {3600, u"1:00:00"_s},       {3725, u"1:02:05"_s},
      {36000, u"10:00:00"_s},  {-5, u"00:00"_s},           {std::nan(""), u"00:00"_s},
      {-std::numeric_limits<double>::infinity(), u"00:00"_s},
  };
  // Streaming the seconds after the check names the failing row, since the rows have no labels.
  for (const Row& row : rows) EXPECT_EQ(AILectureSummarizer::stamp(row.seconds), row.text) << row.seconds;
}

// Only the ending ":07" is checked, so all three values, positive infinity among them, must reach
// the same seconds field while the hours part is left open.
TEST(LectureSummaryMarkdown, timesBeyondAnyRecordingStillGiveAClockText) {
  for (double seconds : {1e19, 1e300, std::numeric_limits<double>::infinity()}) {
    const QString text = AILectureSummarizer::stamp(seconds);
    EXPECT_TRUE(text.endsWith(u":07"_s)) << text.toStdString();
  }
}

// With no key points the "## Key Points" heading is still written, followed only by a blank line.
// With no quiz and no skipped parts the text ends right after the last bullet, with one newline.
TEST(LectureSummaryMarkdown, aDocumentWithoutQuizOrSkippedPartsEndsAfterTheLastSection) {
  LectureSummaryResult result;
  // The line break inside the overview is kept as it is, not turned into separate paragraphs.
  result.overview = u"Cells divide.\nTwice."_s;
  // Sections are written in the given order, not sorted by start: the 3725 s section comes before
  // the 65.9 s one. Only the start is stamped into the heading, and the end times 3800 and 70
  // never appear.
  result.sections = {{3725, 3800, u"Mitosis"_s, {u"Two cells."_s, u"Same genes."_s}}, {65.9, 70, u"Intro"_s, {u"Hello."_s}}};
  EXPECT_EQ(AILectureSummarizer::markdown(result, u"bio.mp4"_s, LectureSummaryLanguage::english),
            u"# Lecture Summary — bio.mp4\n"
            u"\n"
            u"> Made on this computer by Solvane Plus with a local AI model. Check important details against the recording.\n"
            u"\n"
            u"## Overview\n"
            u"Cells divide.\nTwice.\n"
            u"\n"
            u"## Key Points\n"
            u"\n"
            u"## Contents\n"
            u"### [1:02:05] Mitosis\n"
            u"- Two cells.\n"
            u"- Same genes.\n"
            u"\n"
            u"### [01:05] Intro\n"
            u"- Hello.\n"_s);
}

// With no sections, "## Contents" is followed directly by the quiz heading with no blank line.
// Quiz items are numbered from 1 with the answer as an indented sub-bullet. The skipped count
// closes the document in a quote with no trailing newline.
TEST(LectureSummaryMarkdown, quizAndSkippedPartsCloseTheDocument) {
  LectureSummaryResult result;
  result.overview = u"O"_s;
  result.keyPoints = {u"K1"_s, u"K2"_s};
  result.quiz = {{u"Q one ＿＿＿"_s, u"A1"_s}, {u"Q two ＿＿＿"_s, u"A2"_s}};
  result.skippedSections = 2;
  EXPECT_EQ(AILectureSummarizer::markdown(result, u"s"_s, LectureSummaryLanguage::english),
            u"# Lecture Summary — s\n\n"
            u"> Made on this computer by Solvane Plus with a local AI model. Check important details against the recording.\n\n"
            u"## Overview\nO\n\n"
            u"## Key Points\n- K1\n- K2\n\n"
            u"## Contents\n"
            u"## Review Quiz\n"
            u"1. Q one ＿＿＿\n"
            u"   - Answer: A1\n"
            u"2. Q two ＿＿＿\n"
            u"   - Answer: A2\n"
            u"\n"
            u"> 2 part(s) could not be summarized and are left out."_s);
}

// Only the opening text, the closing note and heading lines surrounded by newlines are checked, so
// the rest of each translated document is left free.
TEST(LectureSummaryMarkdown, headingsFollowTheLanguage) {
  LectureSummaryResult result;
  result.overview = u"O"_s;
  result.quiz = {{u"Q"_s, u"A"_s}};
  result.skippedSections = 1;
  const QString korean = AILectureSummarizer::markdown(result, u"강의.mp4"_s, LectureSummaryLanguage::korean);
  EXPECT_TRUE(korean.startsWith(u"# 강의 요약 — 강의.mp4\n\n> Solvane Plus가 이 컴퓨터의 로컬 AI 모델로 만든 요약입니다."_s));
  for (const QString& line : {u"## 한눈에 보기"_s, u"## 핵심 내용"_s, u"## 목차"_s, u"## 복습 퀴즈"_s, u"   - 정답: A"_s}) {
    EXPECT_TRUE(korean.contains(u'\n' + line + u'\n')) << line.toStdString();
  }
  EXPECT_TRUE(korean.endsWith(u"\n> 요약하지 못한 구간 1곳은 빠져 있습니다."_s));

  const QString japanese = AILectureSummarizer::markdown(result, u"x"_s, LectureSummaryLanguage::japanese);
  EXPECT_TRUE(japanese.startsWith(u"# 講義の要約 — x\n\n> Solvane Plus がこのコンピューター上のローカルAIモデルで作成した要約です。"_s));
  for (const QString& line : {u"## 概要"_s, u"## 重要ポイント"_s, u"## 目次"_s, u"## 復習クイズ"_s, u"   - 答え: A"_s}) {
    EXPECT_TRUE(japanese.contains(u'\n' + line + u'\n')) << line.toStdString();
  }
  EXPECT_TRUE(japanese.endsWith(u"\n> 要約できなかった区間が1か所あります。"_s));
}
