/*
 * Checks how makeSections cuts a cue list into parts. A part ends when the next cue would end more
 * than 300 s after the part began, or would push its character tally past 1400. The parts taken
 * together must hold every cue in its original order.
 */
#include "ai/AILectureSummarizer.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Cue i runs from i × every to i × every + length, and all cues carry the same text.
std::vector<LectureSummaryCue> cues(int count, double every, double length, const QString& text) {
  std::vector<LectureSummaryCue> all;
  for (int i = 0; i < count; ++i) all.push_back({i * every, i * every + length, text});
  return all;
}

std::vector<size_t> sizes(const std::vector<std::vector<LectureSummaryCue>>& parts) {
  std::vector<size_t> all;
  for (const auto& part : parts) all.push_back(part.size());
  return all;
}

}  // namespace

TEST(LectureSections, partsAreCutByTimeAndByCharacters) {
  struct Row {
    const char* what;
    std::vector<LectureSummaryCue> cues;
    std::vector<size_t> sizes;
  };
  // Each cue adds its character count plus one to the tally, so all three 100-character texts cut
  // at 13 cues.
  const QString hundredLatin = QString(100, u'a');
  const QString hundredHangul = QString(100, u'강');
  // A family emoji is one character of eight UTF-16 units.
  const QString hundredEmoji = u"👨‍👩‍👧"_s.repeated(100);
  // A single cue over 1400 characters is kept whole in a part of its own, and no cues give no
  // parts.
  const Row rows[] = {
      // The 31st cue ends at 310 s, more than 300 s after the part began.
      {"ten-second cues of ten characters", cues(65, 10, 10, QString(10, u'x')), {30, 30, 5}},
      // After 13 cues the tally is 1313, and 1313 + 100 passes 1400.
      {"one-second cues of 100 characters", cues(30, 1, 1, hundredLatin), {13, 13, 4}},
      {"Hangul counts one per syllable", cues(30, 1, 1, hundredHangul), {13, 13, 4}},
      {"an emoji sequence counts as one", cues(30, 1, 1, hundredEmoji), {13, 13, 4}},
      {"a cue longer than a part forms its own", {{0, 1, QString(1500, u'y')}, {1, 2, u"z"_s}}, {1, 1}},
      {"a single long cue", {{0, 1, QString(1500, u'y')}}, {1}},
      {"a cue ending exactly 300 s after the start stays", {{0, 1, u"a"_s}, {299, 300, u"b"_s}}, {2}},
      {"no cues", {}, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(sizes(AILectureSummarizer::makeSections(row.cues)), row.sizes) << row.what;
  }
}

TEST(LectureSections, partsKeepTheCuesInOrder) {
  const std::vector<LectureSummaryCue> all = cues(40, 10, 10, u"cue"_s);
  std::vector<LectureSummaryCue> joined;
  // Flattening the parts must give back the input exactly, with nothing dropped, repeated or
  // reordered.
  for (const auto& part : AILectureSummarizer::makeSections(all)) joined.insert(joined.end(), part.begin(), part.end());
  EXPECT_EQ(joined, all);
}
