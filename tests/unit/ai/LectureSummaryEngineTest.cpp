/*
 * Drives LectureSummaryEngine through scripted FakeLanguageModel answers to pin down each stage of
 * a run. The stages are summarizing one part with splitting on overflow, reducing notes into a
 * digest that fits, the overview and key-point requests with their fallbacks, quiz making, and
 * stopping. The scripts tell request kinds apart by each prompt's leading text from
 * LectureSummaryPrompts. The tests then read back the recorded prompts to count requests and check
 * what was sent.
 */
#include "ai/LectureSummaryEngine.h"
#include "ai/LectureSummaryPrompts.h"
#include "fakes/FakeLanguageModel.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;
namespace Prompts = LectureSummaryPrompts;
using Note = LectureSummaryParser::SectionNote;

namespace {

constexpr auto english = LectureSummaryLanguage::english;

// A part prompt is the part prompt text, a line feed, then the part's transcript; partOf strips
// that head to get the transcript back.
QString partHead() { return Prompts::part(english) + u'\n'; }
bool isPart(const QString& prompt) { return prompt.startsWith(partHead()); }
bool isOverview(const QString& prompt) { return prompt.startsWith(Prompts::overview(english)); }
bool isKeyPoints(const QString& prompt) { return prompt.startsWith(Prompts::keyPoints(english)); }
QString partOf(const QString& prompt) { return prompt.mid(partHead().size()); }

int count(const std::vector<QString>& prompts, bool (*kind)(const QString&)) {
  return static_cast<int>(std::count_if(prompts.begin(), prompts.end(), kind));
}

std::vector<LectureSummaryCue> partsOfCues(const QStringList& texts) {
  // Each text its own part: cues 400 s apart.
  std::vector<LectureSummaryCue> cues;
  // 400 s is beyond a part's 300 s limit, so makeSections never joins two of these cues.
  for (int i = 0; i < texts.size(); ++i) cues.push_back({i * 400.0, i * 400.0 + 5, texts[i]});
  return cues;
}

}  // namespace

TEST(LectureSummaryEngine, everyRequestCarriesTheInstructionsAndTemperature) {
  FakeLanguageModel model;
  model.setScript([](const QString&) { return FakeLanguageModel::answer(u"Title: T\n- A usable point here."_s); });
  LectureSummaryEngine engine(model, LectureSummaryLanguage::japanese);
  // Japanese is used so the instructions' closing sentence shows the chosen language reaches every
  // request.
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(engine.run(partsOfCues({u"text"_s}), {})));
  ASSERT_FALSE(model.requests().empty());
  for (const FakeLanguageModel::Request& request : model.requests()) {
    EXPECT_EQ(request.instructions, Prompts::instructions(LectureSummaryLanguage::japanese));
    EXPECT_TRUE(request.instructions.endsWith(u"すべての回答を自然な日本語で書く。"_s));
    EXPECT_EQ(request.temperature, 0.3);
  }
  EXPECT_TRUE(isPart(model.requests().front().prompt));
}

TEST(LectureSummaryEngine, anOverflowingPartIsSplitIntoHalvesAboveTwoHundredCharacters) {
  // 200 is the longest text that is not split, so it fails after one request. A text of 201 is cut
  // into 100 and 101, each under the script's 150 limit, for three requests.
  for (int length : {200, 201}) {
    FakeLanguageModel model;
    model.setScript([](const QString& prompt) {
      if (partOf(prompt).size() > 150) return FakeLanguageModel::overflow();
      return FakeLanguageModel::answer(u"Title: Half\n- A point of this half."_s);
    });
    LectureSummaryEngine engine(model, english);
    const std::optional<Note> note = engine.summarizeSection(QString(length, u'x'), 0);
    const std::vector<QString> prompts = model.prompts();
    if (length == 200) {
      EXPECT_FALSE(note);
      EXPECT_EQ(prompts.size(), 1u);
    } else {
      ASSERT_TRUE(note);
      ASSERT_EQ(prompts.size(), 3u);
      EXPECT_EQ(partOf(prompts[1]).size(), 100);
      EXPECT_EQ(partOf(prompts[2]).size(), 101);
    }
  }
}

TEST(LectureSummaryEngine, halvesAreCutByCharactersNotByCodeUnits) {
  FakeLanguageModel model;
  // The script measures UTF-16 units: the whole text is 304 units and overflows, while the halves
  // of 102 and 202 units pass.
  model.setScript([](const QString& prompt) {
    return partOf(prompt).size() > 250 ? FakeLanguageModel::overflow()
                                       : FakeLanguageModel::answer(u"Title: T\n- A point of this half."_s);
  });
  LectureSummaryEngine engine(model, english);
  // 100 letters and 102 emoji of two code units each: 202 characters, cut
  // after the 101st.
  ASSERT_TRUE(engine.summarizeSection(QString(100, u'a') + u"🧬"_s.repeated(102), 0));
  ASSERT_EQ(model.prompts().size(), 3u);
  // A cut by code units would fall at 152 of the 304, inside the emoji run.
  EXPECT_EQ(partOf(model.prompts()[1]), QString(100, u'a') + u"🧬"_s);
  EXPECT_EQ(partOf(model.prompts()[2]), u"🧬"_s.repeated(101));
}

TEST(LectureSummaryEngine, splitNotesKeepTheFirstTitleAndFourPoints) {
  FakeLanguageModel model;
  model.setScript([](const QString& prompt) {
    const QString text = partOf(prompt);
    // Each 250-character half passes the 300 limit that the 500-character whole fails.
    if (text.size() > 300) return FakeLanguageModel::overflow();
    const QString half = text.startsWith(u'a') ? u"First"_s : u"Second"_s;
    return FakeLanguageModel::answer(u"Title: "_s + half + u"\n- "_s + half + u" point one\n- "_s + half +
                                     u" point two\n- "_s + half + u" point three"_s);
  });
  LectureSummaryEngine engine(model, english);
  const std::optional<Note> note = engine.summarizeSection(QString(250, u'a') + QString(250, u'b'), 0);
  ASSERT_TRUE(note);
  // The joined note takes the first half's title and fills four points in order: three from the
  // first half, then one from the second.
  EXPECT_EQ(note->title, u"First"_s);
  EXPECT_EQ(note->points, (QStringList{u"First point one"_s, u"First point two"_s, u"First point three"_s,
                                       u"Second point one"_s}));
}

TEST(LectureSummaryEngine, aPartIsSplitAtMostIntoQuarters) {
  FakeLanguageModel model;
  model.setScript([](const QString&) { return FakeLanguageModel::overflow(); });
  LectureSummaryEngine engine(model, english);
  // Every request overflows: one for the whole, two for the halves and four for the quarters. The
  // quarters are not split again, so there are seven requests and no note.
  EXPECT_FALSE(engine.summarizeSection(QString(1000, u'x'), 0));
  EXPECT_EQ(model.prompts().size(), 7u);
}

TEST(LectureSummaryEngine, aPlainFailureIsNotSplit) {
  FakeLanguageModel model;
  // With no script, the fake fails without an overflow, and summarizeSection makes just one
  // request.
  LectureSummaryEngine engine(model, english);
  EXPECT_FALSE(engine.summarizeSection(QString(1000, u'x'), 0));
  EXPECT_EQ(model.prompts().size(), 1u);
}

TEST(LectureSummaryEngine, notesWithinTheLimitAreJoinedWithoutARequest) {
  FakeLanguageModel model;
  LectureSummaryEngine engine(model, english);
  // Here 13 + 2 + 13 = 28 characters fit within 1100, so the notes are joined with a blank line. A
  // single note comes back unchanged, even at 1500 characters.
  EXPECT_EQ(engine.reduceNotes({u"[00:00] A\n- a"_s, u"[05:00] B\n- b"_s}, 1100), u"[00:00] A\n- a\n\n[05:00] B\n- b"_s);
  EXPECT_EQ(engine.reduceNotes({u"one"_s}, 1100), u"one"_s);
  const QString longNote = QString(1500, u'n');
  EXPECT_EQ(engine.reduceNotes({longNote}, 1100), longNote);
  EXPECT_TRUE(model.prompts().empty());
}

TEST(LectureSummaryEngine, notesAreMergedInBatchesUntilTheyFit) {
  FakeLanguageModel model;
  model.setScript([](const QString&) { return FakeLanguageModel::answer(u"- Merged idea one.\n- Merged idea two."_s); });
  LectureSummaryEngine engine(model, english);
  // Each note is 500 characters: two of them with their separator fit in 1100, but three do not.
  const QString a = u"[00:00] A\n"_s + QString(490, u'a');
  const QString b = u"[05:00] B\n"_s + QString(490, u'b');
  const QString c = u"[10:00] C\n"_s + QString(490, u'c');
  // Batches of two notes (1000 characters) and one; the single note is kept.
  EXPECT_EQ(engine.reduceNotes({a, b, c}, 1100), u"[00:00] A\n- Merged idea one.\n- Merged idea two.\n\n"_s + c);
  ASSERT_EQ(model.prompts().size(), 1u);
  // The merge prompt lists the batch's notes after its instructions, each set off by a blank line.
  // The merged note keeps the first note's heading line.
  EXPECT_EQ(model.prompts()[0], Prompts::merge(english) + u"\n\n"_s + a + u"\n\n"_s + b);
}

TEST(LectureSummaryEngine, aPassThatSavesNothingEndsWithNotesCutTo400Characters) {
  FakeLanguageModel model;
  LectureSummaryEngine engine(model, english);
  const QString a = QString(700, u'a');
  const QString b = QString(700, u'b');
  // No pair of 700-character notes fits in one batch, so a merge pass would save nothing. Each
  // note is cut to its first 400 characters instead, still without a request.
  EXPECT_EQ(engine.reduceNotes({a, b}, 1100), QString(400, u'a') + u"\n\n"_s + QString(400, u'b'));
  EXPECT_TRUE(model.prompts().empty());
}

TEST(LectureSummaryEngine, failedMergesStillShrinkTheList) {
  FakeLanguageModel model;
  LectureSummaryEngine engine(model, english);
  const QStringList notes{QString(500, u'a'), QString(500, u'b'), QString(500, u'c'), QString(500, u'd')};
  // First pass: two failed merges, each batch cut to 300 + 300 characters
  // joined with a line feed, so the list shrinks and a second pass runs; it
  // cannot batch the two, and cuts each to 400 characters.
  EXPECT_EQ(engine.reduceNotes(notes, 1100), QString(300, u'a') + u'\n' + QString(99, u'b') + u"\n\n"_s +
                                                 QString(300, u'c') + u'\n' + QString(99, u'd'));
  // Each 601-character fallback is cut to 400: 300 of the first letter, the line feed, then 99 of
  // the second. The two failed merges are the only requests.
  EXPECT_EQ(model.prompts().size(), 2u);
}

TEST(LectureSummaryEngine, mergeFallsBackWhenTheAnswerHasNoUsableLine) {
  FakeLanguageModel model;
  model.setScript([](const QString&) { return FakeLanguageModel::answer(u"- (merged point)\n- (another)\nProse."_s); });
  LectureSummaryEngine engine(model, english);
  // Parenthesized lines and prose are not usable points, so the notes are joined with single line
  // feeds and the leading line feed is kept. A single note needs no request.
  EXPECT_EQ(engine.merge({u"\n[00:00] A\n- a"_s, u"[05:00] B\n- b"_s}), u"\n[00:00] A\n- a\n[05:00] B\n- b"_s);
  EXPECT_EQ(engine.merge({u"only one"_s}), u"only one"_s);
  EXPECT_EQ(model.prompts().size(), 1u);

  model.setScript([](const QString&) { return FakeLanguageModel::answer(u"1. Kept point\n- abc\n- Kept point"_s); });
  // A numbered line counts as a point and its number is dropped, while "abc" is dropped. The
  // repeated point stays, and the heading is the first note's first non-empty line.
  EXPECT_EQ(engine.merge({u"\n[00:00] A\n- a"_s, u"[05:00] B\n- b"_s}), u"[00:00] A\n- Kept point\n- Kept point"_s);
}

TEST(LectureSummaryEngine, progressAndSkippedParts) {
  FakeLanguageModel model;
  // Part prompts are answered with their own text as title and point, except "second", which
  // fails; every other kind of request fails.
  model.setScript([](const QString& prompt) {
    if (isPart(prompt)) {
      if (partOf(prompt) == u"second"_s) return FakeLanguageModel::failure();
      return FakeLanguageModel::answer(u"Title: "_s + partOf(prompt) + u"\n- Point of the "_s + partOf(prompt) + u" part."_s);
    }
    return FakeLanguageModel::failure();
  });
  LectureSummaryEngine engine(model, english);
  std::vector<std::tuple<double, int, int>> reports;
  const auto outcome = engine.run(partsOfCues({u"first"_s, u"second"_s, u"third"_s}),
                                  [&](double fraction, int part, int count) { reports.emplace_back(fraction, part, count); });
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  const LectureSummaryResult& result = std::get<LectureSummaryResult>(outcome);
  EXPECT_EQ(result.skippedSections, 1);
  ASSERT_EQ(result.sections.size(), 2u);
  // Cue index 2 starts at 800 s, and its section keeps that cue's times.
  EXPECT_EQ(result.sections[1], (LectureSection{800, 805, u"third"_s, {u"Point of the third part."_s}}));
  // With three parts, each part start reports a quarter more. After the parts, two more reports
  // reach 0.75 and 1.0 while the part number stays at 3.
  EXPECT_EQ(reports, (std::vector<std::tuple<double, int, int>>{
                         {0, 1, 3}, {0.25, 2, 3}, {0.5, 3, 3}, {0.75, 3, 3}, {1.0, 3, 3}}));
  // The failing part was asked twice.
  const std::vector<QString> prompts = model.prompts();
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), partHead() + u"second"_s), 2);
  // Failed overview and key points: the titles and the first points stand in.
  EXPECT_EQ(result.overview, u"first · third"_s);
  EXPECT_EQ(result.keyPoints, (QStringList{u"Point of the first part."_s, u"Point of the third part."_s}));
}

TEST(LectureSummaryEngine, aRunWithoutAnyNoteFails) {
  FakeLanguageModel model;
  LectureSummaryEngine engine(model, english);
  std::vector<std::tuple<double, int, int>> reports;
  const auto outcome = engine.run(partsOfCues({u"only"_s}),
                                  [&](double fraction, int part, int count) { reports.emplace_back(fraction, part, count); });
  EXPECT_EQ(outcome, (AILectureSummarizer::Outcome{LectureSummaryError{LectureSummaryError::Kind::nothingSummarized}}));
  EXPECT_EQ(reports, (std::vector<std::tuple<double, int, int>>{{0, 1, 1}}));
  // The one part fails twice, and with no note no overview or key-point request follows; only the
  // first progress report is made.
  EXPECT_EQ(model.prompts().size(), 2u);
  // An empty cue list fails the same way.
  EXPECT_EQ(engine.run({}, {}), (AILectureSummarizer::Outcome{LectureSummaryError{LectureSummaryError::Kind::nothingSummarized}}));
}

TEST(LectureSummaryEngine, keyPointsAreFilteredAndCapped) {
  FakeLanguageModel model;
  model.setScript([](const QString& prompt) {
    if (isPart(prompt)) return FakeLanguageModel::answer(u"Title: Section title here\n- The only point."_s);
    if (isKeyPoints(prompt)) {
      // Only seven of these lines pass. The 11-character line, the line equal to a section title,
      // the parenthesized line, the "Key point 1" line and the repeat are dropped, and the eighth
      // usable point falls to the cap.
      return FakeLanguageModel::answer(
          u"- Twelve chars\n"
          u"- Eleven char\n"
          u"- Section title here\n- (a point in parentheses)\n- Key point 1 goes here\n"
          u"- Usable point two\n- Usable point two\n- Usable point three\n- Usable point four\n"
          u"- Usable point five\n- Usable point six\n- Usable point seven\n- Usable point eight"_s);
    }
    return FakeLanguageModel::failure();
  });
  LectureSummaryEngine engine(model, english);
  const auto outcome = engine.run(partsOfCues({u"text"_s}), {});
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  EXPECT_EQ(std::get<LectureSummaryResult>(outcome).keyPoints,
            (QStringList{u"Twelve chars"_s, u"Usable point two"_s, u"Usable point three"_s, u"Usable point four"_s,
                         u"Usable point five"_s, u"Usable point six"_s, u"Usable point seven"_s}));
}

TEST(LectureSummaryEngine, proseKeyPointsFallBackToTheFirstPoints) {
  FakeLanguageModel model;
  model.setScript([](const QString& prompt) {
    if (isPart(prompt)) return FakeLanguageModel::answer(u"Title: "_s + partOf(prompt) + u"\n- First of "_s + partOf(prompt) + u"\n- Second"_s);
    // An answer with no bullet lines yields no key points, so each section's first point stands
    // in. The overview answer is trimmed of its spaces and line feed.
    if (isKeyPoints(prompt)) return FakeLanguageModel::answer(u"The lecture covered many important things in depth."_s);
    if (isOverview(prompt)) return FakeLanguageModel::answer(u"  An overview.\n"_s);
    return FakeLanguageModel::failure();
  });
  LectureSummaryEngine engine(model, english);
  const auto outcome = engine.run(partsOfCues({u"a1"_s, u"b2"_s}), {});
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  EXPECT_EQ(std::get<LectureSummaryResult>(outcome).keyPoints, (QStringList{u"First of a1"_s, u"First of b2"_s}));
  EXPECT_EQ(std::get<LectureSummaryResult>(outcome).overview, u"An overview."_s);
}

TEST(LectureSummaryEngine, theOverviewStageGivesUpAfterThreeOverflowsAndKeyPointsStartFromTheFullDigest) {
  FakeLanguageModel model;
  model.setScript([](const QString& prompt) {
    if (isPart(prompt)) return FakeLanguageModel::answer(u"Title: "_s + partOf(prompt) + u"\n- A point about "_s + partOf(prompt));
    if (isOverview(prompt)) return FakeLanguageModel::overflow();
    if (isKeyPoints(prompt)) return FakeLanguageModel::answer(u"- A key point for the exam."_s);
    return FakeLanguageModel::failure();
  });
  LectureSummaryEngine engine(model, english);
  const auto outcome = engine.run(partsOfCues({u"cells"_s, u"genes"_s}), {});
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  const LectureSummaryResult& result = std::get<LectureSummaryResult>(outcome);
  EXPECT_EQ(result.overview, u"cells · genes"_s);
  EXPECT_EQ(result.keyPoints, QStringList{u"A key point for the exam."_s});

  const std::vector<QString> prompts = model.prompts();
  EXPECT_EQ(count(prompts, isOverview), 3);
  // The digest gives each section its start in minutes and seconds, its title and its points, so
  // 400 s shows as 06:40.
  const QString digest = u"[00:00] cells\n- A point about cells\n\n[06:40] genes\n- A point about genes"_s;
  EXPECT_EQ(*std::find_if(prompts.begin(), prompts.end(), isOverview), Prompts::overview(english) + u"\n\n"_s + digest);
  // Key points get the full digest, not the one cut down for the overview.
  EXPECT_EQ(*std::find_if(prompts.begin(), prompts.end(), isKeyPoints), Prompts::keyPoints(english) + u"\n\n"_s + digest);
  // A digest this short cannot be merged smaller: each retry sends its
  // first two thirds.
  QStringList overviews;
  for (const QString& prompt : prompts) {
    if (isOverview(prompt)) overviews << prompt.mid(Prompts::overview(english).size() + 2);
  }
  // Each retry keeps the first two thirds of the text last sent. With integer division, the second
  // retry sends digest.size() × 2 / 3 × 2 / 3 characters.
  EXPECT_EQ(overviews, (QStringList{digest, digest.left(digest.size() * 2 / 3), digest.left(digest.size() * 2 / 3 * 2 / 3)}));
}

TEST(LectureSummaryEngine, aFailedOverviewStillAsksForKeyPoints) {
  FakeLanguageModel model;
  model.setScript([](const QString& prompt) {
    if (isPart(prompt)) return FakeLanguageModel::answer(u"Title: Only\n- The only point."_s);
    if (isKeyPoints(prompt)) return FakeLanguageModel::answer(u"- A key point for the exam."_s);
    return FakeLanguageModel::failure();
  });
  LectureSummaryEngine engine(model, english);
  const auto outcome = engine.run(partsOfCues({u"x"_s}), {});
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  EXPECT_EQ(std::get<LectureSummaryResult>(outcome).overview, u"Only"_s);
  // A plain failure is not retried, unlike an overflow, which the previous test saw tried three
  // times.
  EXPECT_EQ(count(model.prompts(), isOverview), 1);
  EXPECT_EQ(count(model.prompts(), isKeyPoints), 1);
}

TEST(LectureSummaryEngine, quizPicksAreSpreadOverTheLecture) {
  for (int candidates : {3, 20}) {
    FakeLanguageModel model;
    model.setScript([](const QString&) { return FakeLanguageModel::failure(); });
    LectureSummaryEngine engine(model, english);
    LectureSection section{0, 1, u"T"_s, {}};
    for (int i = 0; i < candidates; ++i) section.points << u"Candidate sentence %1"_s.arg(i, 2, 10, QChar(u'0'));
    // The line that is too short and the 161-character line never become candidates.
    section.points << u"too short"_s << QString(161, u'l');
    // All requests fail, so the quiz is empty, and a failed pick is not replaced by another
    // candidate.
    EXPECT_TRUE(engine.makeQuiz({section}).empty());
    QStringList picked;
    for (const QString& prompt : model.prompts()) picked << prompt.mid(Prompts::keyWord(english).size() + 2);
    // All three candidates are used. With 20, eight picks fall at i × 20 / 8 rounded down, for i
    // from 0 to 7: 0, 2, 5, 7, 10, 12, 15, 17.
    const QStringList expected = candidates == 3
        ? QStringList{u"Candidate sentence 00"_s, u"Candidate sentence 01"_s, u"Candidate sentence 02"_s}
        : QStringList{u"Candidate sentence 00"_s, u"Candidate sentence 02"_s, u"Candidate sentence 05"_s,
                      u"Candidate sentence 07"_s, u"Candidate sentence 10"_s, u"Candidate sentence 12"_s,
                      u"Candidate sentence 15"_s, u"Candidate sentence 17"_s};
    EXPECT_EQ(picked, expected);
  }
}

TEST(LectureSummaryEngine, quizStopsAtFiveItemsAndDropsRepeatedAnswers) {
  FakeLanguageModel model;
  model.setScript([](const QString& prompt) {
    const QString sentence = prompt.section(u"\n\n"_s, 1);
    // Sentence "Word07 appears in this sentence": the key word is Word07,
    // but sentences 01 and 02 both answer Shared.
    const QString word = sentence.section(u' ', 0, 0);
    return FakeLanguageModel::answer(sentence.contains(u"Shared"_s) ? u"Shared"_s : word);
  });
  LectureSummaryEngine engine(model, english);
  LectureSection section{0, 1, u"T"_s, {}};
  section.points << u"Word00 appears in this sentence"_s << u"Shared appears in sentence one"_s
                 << u"Shared appears in sentence two"_s;
  for (int i = 3; i < 8; ++i) section.points << u"Word%1 appears in this sentence"_s.arg(i, 2, 10, QChar(u'0'));
  // All eight candidates are picked. The answers run Word00, Shared, Shared, Word03, Word04,
  // Word05, and the repeated Shared is dropped, so the fifth item comes from the sixth request.
  const std::vector<LectureQuizItem> quiz = engine.makeQuiz({section});
  ASSERT_EQ(quiz.size(), 5u);
  // The answer word in the sentence is replaced by a blank to form the question.
  EXPECT_EQ(quiz[1], (LectureQuizItem{u"＿＿＿ appears in sentence one"_s, u"Shared"_s}));
  EXPECT_EQ(quiz[2].answer, u"Word03"_s);
  EXPECT_EQ(quiz[4].answer, u"Word05"_s);
  // Picks 7 and 8 (Word06, Word07) make no request.
  EXPECT_EQ(model.prompts().size(), 6u);
}

TEST(LectureSummaryEngine, aStoppedEngineMakesNoRequest) {
  FakeLanguageModel model;
  model.setScript([](const QString&) { return FakeLanguageModel::answer(u"Title: T\n- A usable point."_s); });
  std::stop_source stop;
  stop.request_stop();
  // The stop is requested before the engine exists, so run fails as nothing summarized without
  // sending a single prompt.
  LectureSummaryEngine engine(model, english, stop.get_token());
  EXPECT_EQ(engine.run(partsOfCues({u"x"_s}), {}),
            (AILectureSummarizer::Outcome{LectureSummaryError{LectureSummaryError::Kind::nothingSummarized}}));
  EXPECT_TRUE(model.prompts().empty());
}
