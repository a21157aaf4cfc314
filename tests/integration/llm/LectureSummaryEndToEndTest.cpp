/*
 * Drives the lecture summarizer end to end against a scripted FakeModelServer over loopback HTTP.
 * Each test scripts replies by prompt pattern, runs summarize on an SRT fixture and spins the
 * event loop until the outcome callback fires. The tests compare the saved Markdown whole with a
 * fixture document, and check the server's recorded requests and the progress reports for the
 * number and order of calls. Fixture members are built in declaration order: the server, then its
 * address, then the model whose endpoint reads that address, then the summarizer built over the
 * model.
 */
#include "ai/AILectureSummarizer.h"
#include "core/Localization.h"
#include "platform/llm/http/LocalServerLanguageModel.h"

#include "EventLoopWait.h"
#include "FakeModelServer.h"
#include "IsolatedEnvironment.h"
#include "QtTextPrinters.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reply = FakeModelServer::Reply;
using Outcome = AILectureSummarizer::Outcome;
using Report = std::tuple<double, int, int>;

namespace {

// BRIVORA_LLM_FIXTURES expands to the fixture directory, and the name is joined to it with a
// slash.
QString fixture(const QString& name) { return QStringLiteral(BRIVORA_LLM_FIXTURES) + u'/' + name; }

// If the file cannot be opened, the test records a failure naming the path, and readAll on the
// unopened file yields an empty string, so later comparisons fail instead of crashing.
QString readText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// Answers to the English prompts of a one-part lecture on cell division.
void scriptShortEnglish(FakeModelServer& server) {
  // Rules are tried in the order they were added, and each pattern is anchored to the opening
  // words of one prompt kind. The answers mix usable lines with a placeholder bullet, markup, an
  // echoed title and an "(example)" line; the expected fixture document fixes what survives.
  server.on(u"^Below is one part of a lecture transcript"_s,
            Reply::answer(u"Title: Mitosis and meiosis\n"
                          u"- Mitosis makes two daughter cells with the same genetic information.\n"
                          u"- Meiosis makes four sex cells with half the chromosomes.\n"
                          u"- Key point 3\n"
                          u"- Both kinds of division copy the DNA first."_s));
  server.on(u"^Below are section-by-section notes of a lecture\\. Summarize"_s,
            Reply::answer(u"The lecture compares mitosis and meiosis. Mitosis copies a cell, while meiosis makes sex "
                          u"cells.\n"_s));
  server.on(u"^Below are section-by-section notes of a lecture\\. List"_s,
            Reply::answer(u"Here are the key points:\n"
                          u"- **Mitosis** makes two identical daughter cells.\n"
                          u"- Meiosis makes four sex cells with half the chromosomes.\n"
                          u"- Mitosis and meiosis\n"
                          u"- (example)\n"
                          u"- DNA is copied before every division."_s));
  // Key-word prompts are told apart by the bullet that follows the blank line. '.*' also crosses
  // line feeds, so the instructions in between may span several lines. The third answer comes
  // wrapped in quotes and a full stop.
  server.on(u"^Pick the one key word.*\n\nMitosis makes"_s, Reply::answer(u"daughter"_s));
  server.on(u"^Pick the one key word.*\n\nMeiosis makes"_s, Reply::answer(u"gametes"_s));
  server.on(u"^Pick the one key word.*\n\nBoth kinds"_s, Reply::answer(u"\"DNA\"."_s));
}

// The same lecture in Korean, with the Korean prompts.
void scriptShortKorean(FakeModelServer& server) {
  // This has the same shape as the English script, but with bullets numbered in both "1." and "2)"
  // forms, a bold title line, a leading space on the overview, and key words that carry a label or
  // curly quotes.
  server.on(u"^다음은 강의 녹취록의 한 구간이다"_s,
            Reply::answer(u"**제목: 세포 분열의 두 방식**\n"
                          u"- 체세포 분열은 유전 정보가 같은 딸세포 두 개를 만든다.\n"
                          u"- 감수 분열은 염색체 수가 절반인 생식 세포 네 개를 만든다.\n"
                          u"- (핵심 내용 3)\n"
                          u"- 두 방식 모두 분열 전에 DNA를 복제한다."_s));
  server.on(u"^다음은 강의를 구간별로 요약한 것이다\\. 강의 전체를"_s,
            Reply::answer(u"  이 강의는 세포 분열의 두 방식을 비교한다. 체세포 분열은 같은 세포 둘을, 감수 분열은 생식 세포 "
                          u"넷을 만든다.\n"_s));
  server.on(u"^다음은 강의를 구간별로 요약한 것이다\\. 시험과"_s,
            Reply::answer(u"핵심 내용은 다음과 같다.\n"
                          u"1. 체세포 분열은 유전 정보가 같은 딸세포 두 개를 만든다.\n"
                          u"2) **감수 분열**은 생식 세포 네 개를 만든다.\n"
                          u"- 세포 분열의 두 방식\n"
                          u"- (예시 문장)\n"
                          u"- 분열 전에는 항상 DNA 복제가 일어난다."_s));
  server.on(u"^아래 문장에서.*\n\n체세포 분열은"_s, Reply::answer(u"정답: 딸세포"_s));
  server.on(u"^아래 문장에서.*\n\n감수 분열은"_s, Reply::answer(u"“생식 세포”"_s));
  server.on(u"^아래 문장에서.*\n\n두 방식 모두"_s, Reply::answer(u"DNA"_s));
}

// A lecture of three five-minute parts, each too long for the server's
// context: every part is summarized in halves ("basics" and "in cells"),
// and the part notes are too long together, so two of them are merged.
constexpr int longContextLimit = 1500;
// With a limit of 1500 characters over instructions and prompt together, the server itself refuses
// each whole part. None of the rules below ever answer with an overflow.
void scriptLongEnglish(FakeModelServer& server) {
  server.setContextLimit(longContextLimit);
  // The lazy '.*?' skips lines up to the first section heading after "Transcript:". Each "$1" is
  // replaced by the captured topic, so one rule answers the first half of all three parts.
  server.on(u"Transcript:\n.*?(Osmosis|Diffusion|Transport) basics:"_s,
            Reply::answer(u"Title: $1 basics\n"
                          u"- The basics of $1 were defined with the three terms the course uses for every solution.\n"
                          u"- An everyday example from the kitchen showed how $1 works outside of the laboratory.\n"
                          u"- The lecturer listed the conditions that make $1 faster or slower and why they matter."_s));
  server.on(u"Transcript:\n.*?(Osmosis|Diffusion|Transport) in cells:"_s,
            Reply::answer(u"Title: $1 in living cells\n"
                          u"- Several kinds of cells in plants and animals rely on $1 to stay alive and keep shape.\n"
                          u"- A medical example showed what goes wrong in the body when $1 is disturbed for long."_s));
  // This answers the merging request. Its three bullets become the single note that stands in for
  // the first two parts.
  server.on(u"^Below are notes from several parts of a lecture"_s,
            Reply::answer(u"- Osmosis and diffusion are passive and need no energy from the cell.\n"
                          u"- Both depend on the difference in concentration across the membrane.\n"
                          u"- Examples from medicine and cooking show the same rules at work."_s));
  server.on(u"^Below are section-by-section notes of a lecture\\. Summarize"_s,
            Reply::answer(u"The lecture explains how substances cross the cell membrane. Osmosis and diffusion are "
                          u"passive, while active transport spends ATP."_s));
  server.on(u"^Below are section-by-section notes of a lecture\\. List"_s,
            Reply::answer(u"- Water follows the solute across a membrane by osmosis.\n"
                          u"- Diffusion spreads particles from high to low concentration.\n"
                          u"- Active transport moves substances against the gradient using ATP.\n"
                          u"- Endocytosis and exocytosis move large particles with energy.\n"
                          u"- Transport basics\n"
                          u"- Isotonic saline keeps blood cells in their normal shape."_s));
  // Each key-word answer echoes the word that follows the bullet's opening phrase. For example,
  // "The basics of Osmosis…" gives "Osmosis", and "Several kinds of cells in plants…" gives
  // "plants".
  server.on(u"^Pick the one key word.*\n\nThe basics of (\\w+)"_s, Reply::answer(u"$1"_s));
  server.on(u"^Pick the one key word.*\n\nAn everyday example from the (\\w+)"_s, Reply::answer(u"$1"_s));
  server.on(u"^Pick the one key word.*\n\nThe lecturer listed the (\\w+)"_s, Reply::answer(u"$1"_s));
  server.on(u"^Pick the one key word.*\n\nSeveral kinds of cells in (\\w+)"_s, Reply::answer(u"$1"_s));
}

// The app language is saved in SetUp and restored in TearDown, because one test switches it to
// English to check a message.
class LectureSummaryEndToEnd : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    languageBefore_ = L10n::current();
  }
  void TearDown() override {
    L10n::setCurrent(languageBefore_);
    IsolatedEnvironment::TearDown();
  }

  // Progress reports are appended under reportsMutex_, since reports() copies the same vector. The
  // outcome callback only fills the optional that the wait below polls.
  Outcome summarize(const QString& srt, const QString& locale) {
    std::optional<Outcome> outcome;
    summarizer_.summarize(AILectureSummarizer::parseSRT(readText(fixture(srt))), locale,
                          [this](double fraction, int part, int count) {
                            std::lock_guard lock(reportsMutex_);
                            reports_.emplace_back(fraction, part, count);
                          },
                          nullptr, [&](Outcome result) { outcome = std::move(result); });
    // spinUntil runs the event loop for at most 20 s. On timeout the failure is recorded and a
    // default LectureSummaryError is returned, so the caller's checks fail instead of throwing on
    // an empty optional.
    EXPECT_TRUE(spinUntil([&] { return outcome.has_value(); }, 20s));
    return outcome.value_or(Outcome{LectureSummaryError{}});
  }

  // The document as the summary card saves it beside the recording, read
  // back from the file.
  QString savedDocument(const Outcome& outcome, const QString& recording, LectureSummaryLanguage language) {
    EXPECT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
    if (!std::holds_alternative<LectureSummaryResult>(outcome)) return {};
    // The file name is the recording's complete base name plus "_summary.md" in the isolated root,
    // so "membranes.mov" gives "membranes_summary.md". completeBaseName keeps any inner dots.
    const QString path = QDir(root()).filePath(QFileInfo(recording).completeBaseName() + u"_summary.md"_s);
    QSaveFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AILectureSummarizer::markdown(std::get<LectureSummaryResult>(outcome), recording, language).toUtf8());
    // QSaveFile writes to a temporary file, and only commit puts it at the path, so the read below
    // sees the whole document or nothing.
    EXPECT_TRUE(file.commit());
    return readText(path);
  }

  std::vector<Report> reports() {
    std::lock_guard lock(reportsMutex_);
    return reports_;
  }

  FakeModelServer server_;
  // The endpoint lambda reads address_ on every call, so a test can repoint the fixture's model by
  // assigning to address_.
  QString address_ = server_.address();
  LocalServerLanguageModel model_{[this] { return LanguageModelEndpoint{address_, {}}; },
                                  LocalServerLanguageModel::Limits{3s, 20s, 5s}};
  AILectureSummarizer summarizer_{model_};

 private:
  // SetUp always overwrites this default with the current language.
  AppLanguage languageBefore_ = AppLanguage::ko;
  std::mutex reportsMutex_;
  std::vector<Report> reports_;
};

// When the outcome is a result, a failure is recorded and a default error is returned, so the
// caller's equality check fails as well.
LectureSummaryError errorOf(const Outcome& outcome) {
  EXPECT_TRUE(std::holds_alternative<LectureSummaryError>(outcome));
  return std::holds_alternative<LectureSummaryError>(outcome) ? std::get<LectureSummaryError>(outcome) : LectureSummaryError{};
}

}  // namespace

TEST_F(LectureSummaryEndToEnd, aShortKoreanLectureBecomesItsDocument) {
  scriptShortKorean(server_);
  const Outcome outcome = summarize(u"short_lecture_ko.srt"_s, u"ko-KR"_s);
  EXPECT_EQ(savedDocument(outcome, u"세포분열 강의.mp4"_s, LectureSummaryLanguage::korean),
            readText(fixture(u"short_lecture_ko.md"_s)));
  // For a one-part lecture, the test expects progress at fractions 0, 0.5 and 1, each naming part
  // 1 of 1.
  EXPECT_EQ(reports(), (std::vector<Report>{{0, 1, 1}, {0.5, 1, 1}, {1.0, 1, 1}}));
  // One part, overview, key points and three key words; each request alone.
  const std::vector<FakeModelServer::Request> requests = server_.requests();
  // 1 part request + 1 overview + 1 key-point list + 3 key words = 6.
  EXPECT_EQ(requests.size(), 6u);
  for (const FakeModelServer::Request& request : requests) {
    // Every system message must end with the line that asks for natural Korean, and each request
    // carries exactly a system and a user message.
    EXPECT_TRUE(request.instructions.endsWith(u"\n모든 답은 자연스러운 한국어로 쓴다."_s));
    EXPECT_EQ(request.temperature, 0.3);
    EXPECT_EQ(request.messages, 2);
    EXPECT_EQ(request.model, u"fake-lecture-model"_s);
  }
}

TEST_F(LectureSummaryEndToEnd, aShortEnglishLectureBecomesItsDocument) {
  scriptShortEnglish(server_);
  const Outcome outcome = summarize(u"short_lecture_en.srt"_s, u"en-US"_s);
  EXPECT_EQ(savedDocument(outcome, u"biology-week3.mp4"_s, LectureSummaryLanguage::english),
            readText(fixture(u"short_lecture_en.md"_s)));
}

TEST_F(LectureSummaryEndToEnd, aLongLectureIsSplitAndItsNotesMerged) {
  scriptLongEnglish(server_);
  const Outcome outcome = summarize(u"long_lecture_en.srt"_s, u"en-US"_s);
  EXPECT_EQ(savedDocument(outcome, u"membranes.mov"_s, LectureSummaryLanguage::english),
            readText(fixture(u"long_lecture_en.md"_s)));
  // With three parts, the reports step by a quarter, and parts 1 to 3 are named at 0, 0.25 and
  // 0.5. The last two reports still name part 3.
  EXPECT_EQ(reports(), (std::vector<Report>{{0, 1, 3}, {0.25, 2, 3}, {0.5, 3, 3}, {0.75, 3, 3}, {1.0, 3, 3}}));

  // Each whole part overflowed once and was asked for in halves, which fit.
  int overLimit = 0;
  // Requests are counted by their size against the limit, not by the reply they got.
  for (const FakeModelServer::Request& request : server_.requests()) {
    overLimit += request.instructions.size() + request.prompt.size() > longContextLimit ? 1 : 0;
  }
  EXPECT_EQ(overLimit, 3);
  // Each of the three parts gives one whole attempt plus two halves: 3 × 3 = 9 transcript
  // requests.
  EXPECT_EQ(server_.requestsMatching(u"Transcript:\n"_s), 9);
  // The first two notes were merged into one; the overview was asked over
  // the merged note and the third one.
  EXPECT_EQ(server_.requestsMatching(u"^Below are notes from several parts.*\\[00:00\\] Osmosis basics.*"
                                     u"\\[04:54\\] Diffusion basics"_s),
            1);
  // The overview prompt must list the merged note under the first part's timestamp and heading,
  // followed by the third part at 09:48 with its own notes.
  EXPECT_EQ(server_.requestsMatching(u"^Below are section-by-section notes of a lecture\\. Summarize.*\n\n"
                                     u"\\[00:00\\] Osmosis basics\n- Osmosis and diffusion are passive.*"
                                     u"\n\n\\[09:48\\] Transport basics\n- The basics of Transport"_s),
            1);
}

TEST_F(LectureSummaryEndToEnd, aStageThatOverflowsThreeTimesFallsBackAndTheNextStartsAfresh) {
  // This rule is added before the script, so it answers the first three overview requests. The
  // test expects no fourth try, and the first section's title in place of the overview.
  server_.on(u"^Below are section-by-section notes of a lecture\\. Summarize"_s, Reply::overflow(), 3);
  scriptShortEnglish(server_);
  const Outcome outcome = summarize(u"short_lecture_en.srt"_s, u"en-US"_s);
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  EXPECT_EQ(std::get<LectureSummaryResult>(outcome).overview, u"Mitosis and meiosis"_s);
  EXPECT_EQ(server_.requestsMatching(u"^Below are section-by-section notes of a lecture\\. Summarize"_s), 3);
  // The key-point stage still receives the full digest of notes. It holds a timestamped heading
  // and the part's bullets, without the placeholder bullet.
  const QString digest =
      u"[00:00] Mitosis and meiosis\n"
      u"- Mitosis makes two daughter cells with the same genetic information.\n"
      u"- Meiosis makes four sex cells with half the chromosomes.\n"
      u"- Both kinds of division copy the DNA first."_s;
  int keyPointRequests = 0;
  for (const FakeModelServer::Request& request : server_.requests()) {
    if (!request.prompt.startsWith(u"Below are section-by-section notes of a lecture. List"_s)) continue;
    ++keyPointRequests;
    EXPECT_TRUE(request.prompt.endsWith(u"\n\n"_s + digest));
  }
  EXPECT_EQ(keyPointRequests, 1);
  EXPECT_TRUE(savedDocument(outcome, u"biology-week3.mp4"_s, LectureSummaryLanguage::english)
                  .contains(u"\n## Overview\nMitosis and meiosis\n\n"_s));
}

TEST_F(LectureSummaryEndToEnd, failedRequestsAreSkipped) {
  // Every request about the second part fails, as do the key words of the
  // last two picks.
  server_.on(u"Transcript:\n.*Diffusion"_s, Reply::failure());
  server_.on(u"^Pick the one key word.*\n\nThe lecturer listed"_s, Reply::failure());
  scriptLongEnglish(server_);
  const Outcome outcome = summarize(u"long_lecture_en.srt"_s, u"en-US"_s);
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(outcome));
  const LectureSummaryResult& result = std::get<LectureSummaryResult>(outcome);
  EXPECT_EQ(result.skippedSections, 1);
  ASSERT_EQ(result.sections.size(), 2u);
  EXPECT_EQ(result.sections[0].title, u"Osmosis basics"_s);
  EXPECT_EQ(result.sections[1].title, u"Transport basics"_s);
  // Picks whose key word failed are skipped, and a repeated answer dropped.
  QStringList answers;
  for (const LectureQuizItem& item : result.quiz) answers << item.answer;
  // The answers keep the order of the picks. Picks about "The lecturer listed" fail, and an answer
  // already given is not kept twice, which leaves four.
  EXPECT_EQ(answers, (QStringList{u"Osmosis"_s, u"kitchen"_s, u"plants"_s, u"Transport"_s}));
  EXPECT_EQ(server_.requestsMatching(u"^Pick the one key word"_s), 8);
  // The failed part was asked for twice, each time whole and in halves.
  EXPECT_EQ(server_.requestsMatching(u"Transcript:\n.*Diffusion"_s), 6);
  EXPECT_TRUE(savedDocument(outcome, u"membranes.mov"_s, LectureSummaryLanguage::english)
                  .endsWith(u"\n\n> 1 part(s) could not be summarized and are left out."_s));
}

TEST_F(LectureSummaryEndToEnd, noUsableAnswerSummarizesNothing) {
  // A catch-all rule answers every prompt with a refusal. The test expects two requests and a
  // single progress report before the outcome is nothingSummarized.
  server_.on(u"."_s, Reply::answer(u"I am sorry, but I cannot summarize this transcript."_s));
  EXPECT_EQ(errorOf(summarize(u"short_lecture_en.srt"_s, u"en-US"_s)),
            LectureSummaryError{LectureSummaryError::Kind::nothingSummarized});
  EXPECT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(reports(), (std::vector<Report>{{0, 1, 1}}));
}

TEST_F(LectureSummaryEndToEnd, aServerThatNeverAnswersEndsEachRequestAtItsTimeLimit) {
  server_.on(u"."_s, Reply::silence());
  // The second limit, 300 ms, is the only one short enough to end the silent requests well within
  // the 20 s wait.
  LocalServerLanguageModel impatient([this] { return LanguageModelEndpoint{address_, {}}; },
                                     LocalServerLanguageModel::Limits{3s, 300ms, 5s});
  AILectureSummarizer summarizer(impatient);
  std::optional<Outcome> outcome;
  summarizer.summarize(AILectureSummarizer::parseSRT(readText(fixture(u"short_lecture_en.srt"_s))), u"en-US"_s, {},
                       nullptr, [&](Outcome result) { outcome = std::move(result); });
  ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }, 20s));
  EXPECT_EQ(errorOf(*outcome), LectureSummaryError{LectureSummaryError::Kind::nothingSummarized});
  EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(LectureSummaryEndToEnd, noServerListeningIsTheUnavailablePathWithItsNotice) {
  // Port 0 makes the probe take a free loopback port. After close, nothing is expected to listen
  // there, so a connection attempt is refused at once.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  address_ = u"http://127.0.0.1:%1"_s.arg(probe.serverPort());
  probe.close();
  // Time limits far longer than the wait below: only the refused
  // connection can end the check in time.
  LocalServerLanguageModel model([this] { return LanguageModelEndpoint{address_, {}}; },
                                 LocalServerLanguageModel::Limits{std::chrono::minutes(5), std::chrono::minutes(5), 5s});
  AILectureSummarizer summarizer(model);
  std::optional<Outcome> outcome;
  summarizer.summarize(AILectureSummarizer::parseSRT(readText(fixture(u"short_lecture_en.srt"_s))), u"en-US"_s, {},
                       nullptr, [&](Outcome result) { outcome = std::move(result); });
  ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }, 10s));
  const LectureSummaryError error = errorOf(*outcome);
  EXPECT_EQ(error, LectureSummaryError::unavailableBecause(LectureSummaryAvailability::modelNotReady));
  // After the failed run, the summarizer's availability for the locale also reports modelNotReady.
  EXPECT_EQ(summarizer.availability(u"en-US"_s), LectureSummaryAvailability::modelNotReady);
  // The message is checked in English. TearDown restores the language that was set before the
  // test.
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(summarizer.unavailableMessage(error.availability),
            u"No local model server with a model is answering at "_s + address_ +
                u". Start a local model server on this computer (Ollama, llama.cpp's server, LM Studio…) with a "
                u"model, then try again."_s);
}
