#include "ai/subtitles/CueGrouping.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CueGrouping::TimeSpan;

namespace {

RecognizedWord word(const QString& text, double start, double duration) { return {text, start, duration}; }

// The texts of the spans, as gtest prints them readably.
std::vector<std::string> texts(const std::vector<TimeSpan>& spans) {
  std::vector<std::string> result;
  for (const TimeSpan& span : spans) result.push_back(span.text.toStdString());
  return result;
}

std::vector<std::string> strings(std::initializer_list<QString> list) {
  std::vector<std::string> result;
  for (const QString& text : list) result.push_back(text.toStdString());
  return result;
}

// `count` copies of a grapheme cluster as one word.
QString repeated(const QString& cluster, int count) { return cluster.repeated(count); }

}  // namespace

TEST(CueGrouping, gapsUpToTheLimitStayInOneCue) {
  const struct {
    double offset;
    double secondStart;
    std::vector<std::string> expected;
  } table[] = {
      {0, 2.0, {"one", "two"}},   // 1.6 s after the first word ends
      {0, 1.5, {"one two"}},      // exactly 1.1 s
      {0, 1.51, {"one", "two"}},  // just over
      {48, 1.5, {"one two"}},     // exactly 1.1 s, counted from a later piece
      {4800, 1.5, {"one two"}},  {48, 1.51, {"one", "two"}},
  };
  for (const auto& row : table) {
    const auto spans = CueGrouping::groupWordsIntoSpans(
        {word(u"one"_s, 0.0, 0.4), word(u"two"_s, row.secondStart, 0.3)}, {}, row.offset);
    EXPECT_EQ(texts(spans), row.expected) << row.offset << " " << row.secondStart;
  }
}

TEST(CueGrouping, aCueLastsAtMostFiveSeconds) {
  const struct {
    double offset;
    double lastDuration;
    std::vector<std::string> expected;
  } table[] = {
      {0, 1.0, {"a b c d e"}},     // the last word ends 5.0 s after the first began
      {0, 1.1, {"a b c d", "e"}},  // 5.1 s
      {96.2, 1.0, {"a b c d e"}},
      {96.2, 1.01, {"a b c d", "e"}},
  };
  for (const auto& row : table) {
    const std::vector<RecognizedWord> words{word(u"a"_s, 0, 1), word(u"b"_s, 1, 1), word(u"c"_s, 2, 1),
                                            word(u"d"_s, 3, 1), word(u"e"_s, 4, row.lastDuration)};
    EXPECT_EQ(texts(CueGrouping::groupWordsIntoSpans(words, {}, row.offset)), row.expected)
        << row.offset << " " << row.lastDuration;
  }
}

TEST(CueGrouping, aCueHoldsAtMost42UserPerceivedCharacters) {
  const QString flag = u"🇰🇷"_s;                      // two code points, one character
  const QString syllable = u"\u1112\u1161\u11AB"_s;  // 한 from conjoining letters
  const struct {
    QString first;
    QString second;
    bool joined;
  } table[] = {
      {repeated(u"a"_s, 20), repeated(u"b"_s, 21), true},   // 20 + space + 21 = 42
      {repeated(u"a"_s, 20), repeated(u"b"_s, 22), false},  // 43
      {repeated(flag, 20), repeated(flag, 21), true},
      {repeated(flag, 20), repeated(flag, 22), false},
      {repeated(syllable, 20), repeated(syllable, 21), true},
      {repeated(u"e\u0301"_s, 20), repeated(u"e\u0301"_s, 21), true},
      {repeated(u"\u00E9"_s, 41), u"x"_s, false},
  };
  for (const auto& row : table) {
    const auto spans = CueGrouping::groupWordsIntoSpans({word(row.first, 0, 0.5), word(row.second, 0.6, 0.5)}, {}, 0);
    EXPECT_EQ(spans.size(), row.joined ? 1u : 2u) << row.first.toStdString() << " " << row.second.toStdString();
  }
  EXPECT_EQ(CueGrouping::graphemeCount(repeated(flag, 3) + u' ' + syllable), 5);
}

TEST(CueGrouping, aWordAfterASentenceEndOpensANewCue) {
  for (const QString& end : {u"fine."_s, u"fine?"_s, u"fine!"_s, u"좋아요."_s}) {
    const auto spans = CueGrouping::groupWordsIntoSpans({word(end, 0, 0.3), word(u"next"_s, 0.35, 0.3)}, {}, 0);
    EXPECT_EQ(texts(spans), strings({end, u"next"_s})) << end.toStdString();
  }
  EXPECT_EQ(texts(CueGrouping::groupWordsIntoSpans({word(u"fine,"_s, 0, 0.3), word(u"next"_s, 0.35, 0.3)}, {}, 0)),
            strings({u"fine, next"_s}));
}

TEST(CueGrouping, shortWordsAndCuesGetTheirMinimumLengths) {
  // A word counts 0.25 s at least, a span 0.7 s, a cue 0.6 s.
  const auto single = CueGrouping::groupWordsIntoSpans({word(u"hi"_s, 1.0, 0.1)}, {}, 48);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_DOUBLE_EQ(single[0].start, 49.0);
  EXPECT_DOUBLE_EQ(single[0].end, 49.7);
  // The gap is measured from the word's lengthened end: 0.25 s, not 0.1 s.
  EXPECT_EQ(CueGrouping::groupWordsIntoSpans({word(u"a"_s, 0, 0.1), word(u"b"_s, 1.35, 0.5)}, {}, 0).size(), 1u);
  EXPECT_EQ(CueGrouping::groupWordsIntoSpans({word(u"a"_s, 0, 0.1), word(u"b"_s, 1.36, 0.5)}, {}, 0).size(), 2u);

  const auto cues = CueGrouping::cuesFromSpans({{1, 1.2, u"x"_s}, {2, 4, u"y"_s}, {5, 5, u"z"_s}});
  const std::vector<SubtitleCue> expected{{1, 1, 1.6, u"x"_s}, {2, 2, 4, u"y"_s}, {3, 5, 5.6, u"z"_s}};
  EXPECT_EQ(cues, expected);
}

TEST(CueGrouping, aPieceWithoutWordTimesBecomesOneFourSecondSpan) {
  EXPECT_EQ(CueGrouping::groupWordsIntoSpans({}, u"  hello there \n"_s, 96),
            (std::vector<TimeSpan>{{96, 100, u"hello there"_s}}));
  EXPECT_TRUE(CueGrouping::groupWordsIntoSpans({}, u" \n\t"_s, 0).empty());
}

TEST(CueGrouping, blankWordsAreSkipped) {
  // Only blanks: nothing, and the whole text is not used instead.
  EXPECT_TRUE(CueGrouping::groupWordsIntoSpans({word(u" "_s, 0, 1), word(u""_s, 2, 1)}, u"text"_s, 0).empty());
  // A blank neither closes the cue nor moves the end of the last word.
  EXPECT_EQ(CueGrouping::groupWordsIntoSpans({word(u" one "_s, 0, 0.4), word(u"two"_s, 1.0, 0.3), word(u"\n"_s, 2, 3)},
                                             {}, 0),
            (std::vector<TimeSpan>{{0, 1.3, u"one two"_s}}));
  EXPECT_EQ(texts(CueGrouping::groupWordsIntoSpans(
                {word(u"one"_s, 0, 0.4), word(u" "_s, 0.5, 1.0), word(u"two"_s, 2.0, 0.3)}, {}, 0)),
            strings({u"one"_s, u"two"_s}));
}
