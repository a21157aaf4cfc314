// The summary as the Markdown document saved beside the recording.

#include "ai/AILectureSummarizer.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Holds the fixed headings and notices of the document in one language. `skipped` builds the
// sentence for a given number of left-out parts.
struct DocumentWords {
  QString title;
  QString notice;
  QString overview;
  QString keyPoints;
  QString contents;
  QString quiz;
  QString answer;
  QString (*skipped)(int count);
};

// The notice says where the summary was made: by a model on this computer,
// through the local model server.
const DocumentWords& wordsFor(LectureSummaryLanguage language) {
  static const DocumentWords korean{
      u"강의 요약"_s,
      u"Solvane Plus가 이 컴퓨터의 로컬 AI 모델로 만든 요약입니다. 중요한 내용은 원본 영상으로 확인하세요."_s,
      u"한눈에 보기"_s,
      u"핵심 내용"_s,
      u"목차"_s,
      u"복습 퀴즈"_s,
      u"정답"_s,
      [](int n) { return u"요약하지 못한 구간 "_s + QString::number(n) + u"곳은 빠져 있습니다."_s; },
  };
  static const DocumentWords english{
      u"Lecture Summary"_s,
      u"Made on this computer by Solvane Plus with a local AI model. Check important details against the recording."_s,
      u"Overview"_s,
      u"Key Points"_s,
      u"Contents"_s,
      u"Review Quiz"_s,
      u"Answer"_s,
      [](int n) { return QString::number(n) + u" part(s) could not be summarized and are left out."_s; },
  };
  static const DocumentWords japanese{
      u"講義の要約"_s,
      u"Solvane Plus がこのコンピューター上のローカルAIモデルで作成した要約です。重要な内容は録画で確認してください。"_s,
      u"概要"_s,
      u"重要ポイント"_s,
      u"目次"_s,
      u"復習クイズ"_s,
      u"答え"_s,
      [](int n) { return u"要約できなかった区間が"_s + QString::number(n) + u"か所あります。"_s; },
  };
  switch (language) {
    case LectureSummaryLanguage::korean: return korean;
    case LectureSummaryLanguage::english: return english;
    case LectureSummaryLanguage::japanese: return japanese;
  }
  // A value the switch does not name falls back to the Korean words.
  return korean;
}

}  // namespace

QString AILectureSummarizer::stamp(double seconds) {
  // Not-a-number and negative times count as 0, and times beyond any
  // recording saturate instead of overflowing the whole-second count.
  long long whole = 0;
  // 9.0e18 lies below the largest long long (about 9.22e18), so the cast in the branch below stays
  // in range.
  if (seconds >= 9.0e18) {
    whole = std::numeric_limits<long long>::max();
  } else if (seconds > 0) {
    whole = static_cast<long long>(std::trunc(seconds));
  }
  const long long minutes = whole / 60 % 60;
  const long long secs = whole % 60;
  // Tracing: 307 s gives 05:07, and 3723.9 s truncates to 3723 and gives 1:02:03. The hour field
  // is not padded.
  if (whole < 3600) return QString::asprintf("%02lld:%02lld", minutes, secs);
  return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, minutes, secs);
}

QString AILectureSummarizer::markdown(const LectureSummaryResult& result, const QString& sourceName,
                                      LectureSummaryLanguage language) {
  const DocumentWords& words = wordsFor(language);
  QStringList lines;
  // The document opens with the title and source name, a blank line, the quoted notice and another
  // blank line. Every block after it also ends with a blank line.
  lines << u"# "_s + words.title + u" — "_s + sourceName << QString() << u"> "_s + words.notice << QString();
  lines << u"## "_s + words.overview << result.overview << QString();
  lines << u"## "_s + words.keyPoints;
  for (const QString& point : result.keyPoints) lines << u"- "_s + point;
  lines << QString() << u"## "_s + words.contents;
  for (const LectureSection& section : result.sections) {
    // Each section is a level-3 heading with its start stamp, followed by its points.
    lines << u"### ["_s + stamp(section.start) + u"] "_s + section.title;
    for (const QString& point : section.points) lines << u"- "_s + point;
    lines << QString();
  }
  // The quiz block appears only when there is at least one item. Items are numbered from 1, each
  // with its answer as an indented sub-bullet.
  if (!result.quiz.empty()) {
    lines << u"## "_s + words.quiz;
    int k = 0;
    for (const LectureQuizItem& item : result.quiz) {
      lines << QString::number(++k) + u". "_s + item.question;
      lines << u"   - "_s + words.answer + u": "_s + item.answer;
    }
    lines << QString();
  }
  // The closing notice is added only when at least one part was skipped.
  if (result.skippedSections > 0) lines << u"> "_s + words.skipped(result.skippedSections);
  return lines.join(u'\n');
}
