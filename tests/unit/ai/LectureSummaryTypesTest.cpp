/*
 * Tests how a locale identifier picks the summary language, the system instructions for each
 * language, the prompts Japanese shares with English, and the error descriptions. The prompts are
 * written out in full, so any change of wording in LectureSummaryPrompts must be matched here.
 */
#include "ai/LectureSummaryPrompts.h"
#include "ai/LectureSummaryTypes.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The language part matches in any letter case: "EN-us" and "en" give English and "ja-JP" gives
// Japanese. Any other identifier, Chinese and the empty one included, falls back to Korean.
TEST(LectureSummaryLanguage, comesFromTheLocaleIdentifier) {
  struct Row {
    QString identifier;
    LectureSummaryLanguage language;
  };
  const Row rows[] = {
      {u"EN-us"_s, LectureSummaryLanguage::english}, {u"en"_s, LectureSummaryLanguage::english},
      {u"ja-JP"_s, LectureSummaryLanguage::japanese}, {u"ko-KR"_s, LectureSummaryLanguage::korean},
      {u"zh-CN"_s, LectureSummaryLanguage::korean},   {u""_s, LectureSummaryLanguage::korean},
  };
  for (const Row& row : rows) EXPECT_EQ(lectureSummaryLanguage(row.identifier), row.language) << row.identifier.toStdString();
}

TEST(LectureSummaryLanguage, instructionsPairTheSystemTextWithTheWriteInstruction) {
  EXPECT_EQ(LectureSummaryPrompts::instructions(LectureSummaryLanguage::korean),
            u"너는 대학 강의 녹취록을 정리하는 조교다. 녹취록에 실제로 나온 내용만 쓴다. 없는 사실을 지어내지 않는다.\n"
            u"음성 인식 때문에 생긴 오타는 문맥에 맞게 바로잡는다. 인사말, 잡담, 출석 같은 내용은 뺀다.\n"
            u"정해진 형식만 쓰고 다른 말은 붙이지 않는다.\n"
            u"모든 답은 자연스러운 한국어로 쓴다."_s);
  // Japanese gets this same English system text, with only the final line asking for Japanese
  // answers.
  const QString english =
      u"You are a teaching assistant who organizes university lecture transcripts. Only write what the transcript "
      u"actually says. Never invent facts.\n"
      u"Fix speech-recognition typos from context. Leave out greetings, small talk and attendance.\n"
      u"Use only the requested format and add nothing else.\n"_s;
  EXPECT_EQ(LectureSummaryPrompts::instructions(LectureSummaryLanguage::english),
            english + u"Write every answer in natural English."_s);
  EXPECT_EQ(LectureSummaryPrompts::instructions(LectureSummaryLanguage::japanese),
            english + u"すべての回答を自然な日本語で書く。"_s);
}

// Every step prompt for Japanese equals the English one exactly, while Korean has its own. For
// Japanese, only the last line of the system instructions sets the output language.
TEST(LectureSummaryLanguage, japaneseIsAskedWithTheEnglishPrompts) {
  using namespace LectureSummaryPrompts;
  const auto english = LectureSummaryLanguage::english;
  const auto japanese = LectureSummaryLanguage::japanese;
  EXPECT_EQ(part(japanese), part(english));
  EXPECT_EQ(merge(japanese), merge(english));
  EXPECT_EQ(overview(japanese), overview(english));
  EXPECT_EQ(keyPoints(japanese), keyPoints(english));
  EXPECT_EQ(keyWord(japanese), keyWord(english));
  EXPECT_NE(part(LectureSummaryLanguage::korean), part(english));
}

// Descriptions are English whatever the summary language. unavailableBecause builds the error from
// an availability state.
TEST(LectureSummaryError, describesEachCaseInEnglish) {
  EXPECT_EQ(LectureSummaryError::unavailableBecause(LectureSummaryAvailability::modelNotReady).errorDescription(),
            u"The local AI model is not available on this computer."_s);
  EXPECT_EQ(LectureSummaryError{LectureSummaryError::Kind::emptyTranscript}.errorDescription(),
            u"The subtitle file has no text to summarize."_s);
  EXPECT_EQ(LectureSummaryError{LectureSummaryError::Kind::nothingSummarized}.errorDescription(),
            u"The on-device AI could not summarize any part of this recording."_s);
}
