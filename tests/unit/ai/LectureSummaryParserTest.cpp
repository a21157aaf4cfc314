/*
 * Tests the grapheme counter and the LectureSummaryParser functions that turn a local model's
 * free-form answers into notes and quiz items. bullets strips list markers, isTemplateEcho spots
 * wording copied back from the prompt, and isUsablePoint bounds a point's length. sectionNote
 * combines these to pull a title and points from one section answer, and clozeItem blanks a
 * keyword out of a fact. Lengths are measured in user-perceived characters through Graphemes, so
 * emoji sequences and conjoining jamo count as one character each.
 */
#include "ai/Graphemes.h"
#include "ai/LectureSummaryParser.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace P = LectureSummaryParser;

// Each row holds clusters built from several code units: three conjoining jamo make one syllable,
// a combining acute joins its letter, and a skin-tone modifier and ZWJ family sequences stay
// whole. Two regional-indicator pairs give two flags, and CR LF counts as one character.
TEST(Graphemes, countsUserPerceivedCharacters) {
  struct Row {
    QString text;
    qsizetype count;
  };
  const Row rows[] = {
      {u""_s, 0},
      {u"abc"_s, 3},
      {u"세포 분열"_s, 5},
      {u"\u1100\u1161\u11A8"_s, 1},  // one syllable written as three conjoining jamo
      {u"cafe\u0301"_s, 4},
      {u"👍🏽"_s, 1},
      {u"👨‍👩‍👧👨‍👩‍👧"_s, 2},
      {u"🇰🇷🇺🇸"_s, 2},
      {u"a\r\nb"_s, 3},
  };
  for (const Row& row : rows) EXPECT_EQ(Graphemes::count(row.text), row.count) << row.text.toStdString();
  // prefix cuts on cluster boundaries: two characters from the start give the whole family
  // sequence plus one syllable.
  EXPECT_EQ(Graphemes::prefix(u"👨‍👩‍👧세포abc"_s, 2), u"👨‍👩‍👧세"_s);
  // A count past the end returns the whole text unchanged.
  EXPECT_EQ(Graphemes::prefix(u"ab"_s, 5), u"ab"_s);
}

// A line is kept only if, after leading whitespace, it starts with a hyphen, asterisk, bullet or
// middle dot and a space, or with a number and ')' or '.' where the space is optional. A hyphen
// may precede a bullet sign, but only one number is removed. Bold marks and trailing whitespace
// are dropped, lines left empty are discarded, and line order is kept.
TEST(LectureSummaryParser, bulletsTakeListItemsOnly) {
  struct Row {
    const char* what;
    QStringList lines;
    QStringList items;
  };
  const Row rows[] = {
      {"hyphen", {u"- text"_s}, {u"text"_s}},
      {"two spaces and a bullet sign", {u"  • text"_s}, {u"text"_s}},
      {"asterisk", {u"* text"_s}, {u"text"_s}},
      {"middle dot", {u"· text"_s}, {u"text"_s}},
      {"hyphen then bullet sign", {u"- • text"_s}, {u"text"_s}},
      {"number with parenthesis", {u"3) text"_s}, {u"text"_s}},
      {"two-digit number with point", {u"12. text"_s}, {u"text"_s}},
      {"number without space", {u"4.text"_s}, {u"text"_s}},
      {"only one number is removed", {u"1. 2. text"_s}, {u"2. text"_s}},
      {"a plain sentence", {u"A sentence without a marker."_s}, {}},
      {"a hyphen and a space only", {u"- "_s}, {}},
      {"bold marks inside", {u"- **Mitosis** splits a cell"_s}, {u"Mitosis splits a cell"_s}},
      {"hyphen without space", {u"-text"_s}, {}},
      {"tab before the marker", {u"\t- text "_s}, {u"text"_s}},
      {"Korean item", {u"- 세포는 둘로 나뉜다"_s}, {u"세포는 둘로 나뉜다"_s}},
      {"order is kept", {u"- b"_s, u"x"_s, u"1. a"_s}, {u"b"_s, u"a"_s}},
  };
  // The row's description labels any failure.
  for (const Row& row : rows) EXPECT_EQ(P::bullets(row.lines), row.items) << row.what;
}

// Whole-text parentheses after trimming count as echoes, but parentheses followed by more text do
// not. "key point" in any letter case with 1 or 3 is an echo while "key point 4" is not. Prompt
// phrases such as "short topic title", "own words" and "At most 20 words", and their Korean
// counterparts, are echoes anywhere in the text.
TEST(LectureSummaryParser, templateEchoesAreRecognised) {
  struct Row {
    QString text;
    bool echo;
  };
  const Row rows[] = {
      {u"(example)"_s, true},
      {u"  (key idea here)\t"_s, true},
      {u"This is KEY POINT 1 of the part"_s, true},
      {u"Key Point 3"_s, true},
      {u"a short topic title"_s, true},
      {u"Do not copy a transcript line"_s, true},
      {u"written in your own words"_s, true},
      {u"At most 20 words"_s, true},
      {u"핵심 내용 2"_s, true},
      {u"15자 안팎의 제목"_s, true},
      {u"40자 안팎"_s, true},
      {u"녹취록 문장을 옮기지 않는다"_s, true},
      {u"Mitosis splits one cell into two."_s, false},
      {u"(an aside) and more"_s, false},
      {u"key point 4"_s, false},
  };
  for (const Row& row : rows) EXPECT_EQ(P::isTemplateEcho(row.text), row.echo) << row.text.toStdString();
}

// Both bounds are inclusive: "abcd" and 220 letters pass, "abc" and 221 fail. The same limits hold
// for Hangul and for emoji, so 220 family sequences pass although they take far more code units. A
// parenthesised text fails even within the length limits.
TEST(LectureSummaryParser, usablePointsHaveFourTo220Characters) {
  struct Row {
    QString text;
    bool usable;
  };
  const Row rows[] = {
      {u"abc"_s, false},
      {u"abcd"_s, true},
      {QString(220, u'a'), true},
      {QString(221, u'a'), false},
      {u"세포분"_s, false},
      {u"세포분열"_s, true},
      {QString(220, u'강'), true},
      {QString(221, u'강'), false},
      {u"👍🏽👍🏽👍🏽"_s, false},
      {u"👍🏽👍🏽👍🏽👍🏽"_s, true},
      {u"👨‍👩‍👧"_s.repeated(220), true},
      {u"👨‍👩‍👧"_s.repeated(221), false},
      {u"(a point in parentheses)"_s, false},
  };
  for (const Row& row : rows) EXPECT_EQ(P::isUsablePoint(row.text), row.usable) << row.text.toStdString();
}

// The title comes from a "Title:" prefix in English, Korean or Japanese in any case, with bold
// marks removed. Otherwise it comes from a heading-like first line ending in a colon, losing the
// "##" and colon, or from a plain first line of at most 30 characters. Failing both, it is the
// first 24 characters of the first point, trailing space included. An echoed title is passed over,
// and an empty prefix falls through to the point. Points are filtered as usable and non-echo,
// counted once regardless of case, and capped at four. With no usable point the result is nullopt
// even when a title exists.
TEST(LectureSummaryParser, sectionNotesReadTitlesAndPoints) {
  struct Row {
    const char* what;
    QString answer;
    std::optional<P::SectionNote> note;
  };
  const Row rows[] = {
      {"title prefix and two points",
       u"Title: Cell division\n- Mitosis makes two cells.\n- Meiosis makes four cells."_s,
       P::SectionNote{u"Cell division"_s, {u"Mitosis makes two cells."_s, u"Meiosis makes four cells."_s}}},
      {"bold title line",
       u"**Title: Cell division**\n- Mitosis makes two cells.\n- Meiosis makes four cells."_s,
       P::SectionNote{u"Cell division"_s, {u"Mitosis makes two cells."_s, u"Meiosis makes four cells."_s}}},
      {"Korean prefix",
       u"제목: 세포 분열\n- 체세포 분열은 두 세포를 만든다."_s,
       P::SectionNote{u"세포 분열"_s, {u"체세포 분열은 두 세포를 만든다."_s}}},
      {"upper-case prefix",
       u"TITLE: Osmosis\n- Water moves across a membrane."_s,
       P::SectionNote{u"Osmosis"_s, {u"Water moves across a membrane."_s}}},
      {"Japanese prefix",
       u"タイトル: 細胞分裂\n- 細胞が二つに分かれる。"_s,
       P::SectionNote{u"細胞分裂"_s, {u"細胞が二つに分かれる。"_s}}},
      {"only list lines: the first point lends its first 24 characters",
       u"- The membrane lets water pass through freely.\n- Salt stays outside."_s,
       P::SectionNote{u"The membrane lets water "_s,
                      {u"The membrane lets water pass through freely."_s, u"Salt stays outside."_s}}},
      {"title by position",
       u"## Photosynthesis:\n- Light becomes chemical energy."_s,
       P::SectionNote{u"Photosynthesis"_s, {u"Light becomes chemical energy."_s}}},
      {"a first plain line of 31 characters is no title",
       QString(31, u'q') + u"\n- Light becomes chemical energy in leaves."_s,
       P::SectionNote{u"Light becomes chemical e"_s, {u"Light becomes chemical energy in leaves."_s}}},
      {"a first plain line of 30 characters is the title",
       QString(30, u'q') + u"\n- Light becomes chemical energy."_s,
       P::SectionNote{QString(30, u'q'), {u"Light becomes chemical energy."_s}}},
      {"an echoed title is passed over",
       u"Title: (short topic title)\nTitle: Enzymes\n- Enzymes speed up reactions."_s,
       P::SectionNote{u"Enzymes"_s, {u"Enzymes speed up reactions."_s}}},
      {"a title prefix with nothing after it names no topic",
       u"Title:\n- Enzymes speed up reactions."_s,
       P::SectionNote{u"Enzymes speed up reactio"_s, {u"Enzymes speed up reactions."_s}}},
      {"a title and no usable list lines", u"Title: Enzymes\n- abc\n- (key point)\nSome prose."_s, std::nullopt},
      {"six usable points give the first four",
       u"Title: T\n- point one\n- point two\n- point three\n- point four\n- point five\n- point six"_s,
       P::SectionNote{u"T"_s, {u"point one"_s, u"point two"_s, u"point three"_s, u"point four"_s}}},
      {"points differing in letter case count once",
       u"Title: T\n- Enzymes work\n- ENZYMES WORK\n- Heat denatures them"_s,
       P::SectionNote{u"T"_s, {u"Enzymes work"_s, u"Heat denatures them"_s}}},
      {"echoed points are dropped",
       u"Title: T\n- Key point 1\n- Real content here"_s,
       P::SectionNote{u"T"_s, {u"Real content here"_s}}},
      {"Windows line ends", u"Title: T\r\n- Real content here\r\n"_s,
       P::SectionNote{u"T"_s, {u"Real content here"_s}}},
      {"no answer", u""_s, std::nullopt},
  };
  for (const Row& row : rows) {
    const std::optional<P::SectionNote> note = P::sectionNote(row.answer);
    // ASSERT stops the row here, so row.note and note are dereferenced below only when both hold a
    // value.
    ASSERT_EQ(note.has_value(), row.note.has_value()) << row.what;
    if (note) {
      EXPECT_EQ(note->title, row.note->title) << row.what;
      EXPECT_EQ(note->points, row.note->points) << row.what;
    }
  }
}

// The keyword is the first non-empty line of the model's answer, with any label before an ASCII or
// full-width colon, curly quotes, corner brackets, a trailing full stop and bold marks removed. It
// must be 2 to 20 characters, appear with matching case in the fact, and fall on grapheme
// boundaries, so "cafe" inside a decomposed "café" is refused. The fact must be at least 8
// characters longer than the keyword. Only the first occurrence becomes ＿＿＿, and the answer holds
// the cleaned keyword.
TEST(LectureSummaryParser, clozeItemsBlankTheKeyWord) {
  struct Row {
    const char* what;
    QString fact;
    QString keyword;
    std::optional<LectureQuizItem> item;
  };
  // Several rows blank different words out of this one sentence.
  const QString fact = u"Mitosis divides one cell into two identical cells."_s;
  const Row rows[] = {
      {"plain word", fact, u"Mitosis"_s, LectureQuizItem{u"＿＿＿ divides one cell into two identical cells."_s, u"Mitosis"_s}},
      {"Korean label", u"체세포 분열은 두 개의 딸세포를 만든다."_s, u"정답: 딸세포"_s,
       LectureQuizItem{u"체세포 분열은 두 개의 ＿＿＿를 만든다."_s, u"딸세포"_s}},
      {"label with full-width colon", u"체세포 분열은 두 개의 딸세포를 만든다."_s, u"핵심 낱말：딸세포"_s,
       LectureQuizItem{u"체세포 분열은 두 개의 ＿＿＿를 만든다."_s, u"딸세포"_s}},
      {"curly quotation marks", fact, u"“Mitosis”"_s,
       LectureQuizItem{u"＿＿＿ divides one cell into two identical cells."_s, u"Mitosis"_s}},
      {"corner brackets and a full stop", fact, u"「identical」."_s,
       LectureQuizItem{u"Mitosis divides one cell into two ＿＿＿ cells."_s, u"identical"_s}},
      {"first non-empty line, bold removed", fact, u"\n\n**Mitosis**\nbecause"_s,
       LectureQuizItem{u"＿＿＿ divides one cell into two identical cells."_s, u"Mitosis"_s}},
      {"one character", fact, u"M"_s, std::nullopt},
      {"21 characters", QString(21, u'k') + u" is a very long word in here"_s, QString(21, u'k'), std::nullopt},
      {"20 characters", QString(20, u'k') + u" is a long word"_s, QString(20, u'k'),
       LectureQuizItem{u"＿＿＿ is a long word"_s, QString(20, u'k')}},
      {"not in the sentence", fact, u"Meiosis"_s, std::nullopt},
      {"case-sensitive", fact, u"mitosis"_s, std::nullopt},
      {"sentence only 7 characters longer", u"abcdefg1234567"_s, u"abcdefg"_s, std::nullopt},
      {"sentence 8 characters longer", u"abcdefg12345678"_s, u"abcdefg"_s,
       LectureQuizItem{u"＿＿＿12345678"_s, u"abcdefg"_s}},
      {"only the first occurrence", u"cells make cells from cells"_s, u"cells"_s,
       LectureQuizItem{u"＿＿＿ make cells from cells"_s, u"cells"_s}},
      {"a word cut out of a character", u"The cafe\u0301 opens at nine in the morning."_s, u"cafe"_s, std::nullopt},
      {"emoji counted as characters", u"🧬🧬 carries genes in every cell"_s, u"🧬🧬"_s,
       LectureQuizItem{u"＿＿＿ carries genes in every cell"_s, u"🧬🧬"_s}},
      {"empty answer", fact, u"\n \n"_s, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(P::clozeItem(row.fact, row.keyword), row.item) << row.what;
  }
}
