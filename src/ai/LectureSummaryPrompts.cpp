/*
 * Builds the fixed prompt texts for each stage of a lecture summary: the shared instructions, the
 * per-part note request, the merge, the overview, the key points and the key word for a quiz
 * blank. Each function gives Korean wording for Korean and English wording for English and
 * Japanese alike. Only instructions() decides the answers' language, by appending the language's
 * write instruction after the system text. The "- " list lines and the "Title:" first line asked
 * for here are the shapes the answers are later read back in.
 */
#include "ai/LectureSummaryPrompts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace LectureSummaryPrompts {

namespace {

// True only for Korean, so a Japanese summary gets the English prompts and is steered to Japanese
// by the write instruction alone.
bool korean(LectureSummaryLanguage language) { return language == LectureSummaryLanguage::korean; }

}  // namespace

QString instructions(LectureSummaryLanguage language) {
  // Three rules: the assistant's role and writing only what the transcript says, correcting
  // recognition typos while dropping greetings and small talk, and keeping to the asked format.
  const QStringList system =
      korean(language)
          ? QStringList{u"너는 대학 강의 녹취록을 정리하는 조교다. 녹취록에 실제로 나온 내용만 쓴다. 없는 사실을 지어내지 않는다."_s,
                        u"음성 인식 때문에 생긴 오타는 문맥에 맞게 바로잡는다. 인사말, 잡담, 출석 같은 내용은 뺀다."_s,
                        u"정해진 형식만 쓰고 다른 말은 붙이지 않는다."_s}
          : QStringList{u"You are a teaching assistant who organizes university lecture transcripts. Only write what "
                        u"the transcript actually says. Never invent facts."_s,
                        u"Fix speech-recognition typos from context. Leave out greetings, small talk and attendance."_s,
                        u"Use only the requested format and add nothing else."_s};
  // The write instruction always comes last. For Japanese this gives the three English sentences,
  // a line feed, then the Japanese sentence asking for Japanese answers.
  return system.join(u'\n') + u'\n' + writeInstruction(language);
}

QString part(LectureSummaryLanguage language) {
  // The empty QString() entry becomes a blank line once joined, so the text ends
  // "…\n\nTranscript:" and the caller's line feed puts the transcript on the next line.
  const QStringList lines =
      korean(language)
          ? QStringList{u"다음은 강의 녹취록의 한 구간이다. 이렇게만 답해라."_s,
                        u"첫 줄은 \"제목:\"으로 시작하고, 그 뒤에 이 구간의 주제를 명사로 끝나는 짧은 말로 쓴다."_s,
                        u"그다음 \"- \"로 시작하는 줄을 2~4개 쓴다. 한 줄에 핵심 내용 한 가지를 짧은 한 문장으로, 내 말로 줄여 쓴다."_s,
                        u"녹취록 문장을 길게 옮겨 적지 않는다."_s, QString(), u"녹취록:"_s}
          : QStringList{u"Below is one part of a lecture transcript. Answer only like this."_s,
                        u"The first line starts with \"Title:\" followed by the topic of this part in 2 to 5 words."_s,
                        u"Then write 2 to 4 lines that start with \"- \". Each line states one key idea as one short "
                        u"sentence, rewritten in plain words."_s,
                        u"Never paste long transcript sentences."_s, QString(), u"Transcript:"_s};
  return lines.join(u'\n');
}

// Asks for 3 to 6 "- " lines that merge overlapping notes; the caller appends the part notes after
// it.
QString merge(LectureSummaryLanguage language) {
  return korean(language) ? u"다음은 강의 여러 구간의 요약이다. 겹치는 내용을 합쳐 핵심만 \"- \" 목록 3~6줄로 써라."_s
                          : u"Below are notes from several parts of a lecture. Merge overlapping ideas and write only "
                            u"the key points as 3 to 6 lines starting with \"- \"."_s;
}

// Asks for at most three plain sentences and forbids lists and headings, so the answer can be
// taken as running text.
QString overview(LectureSummaryLanguage language) {
  return korean(language) ? u"다음은 강의를 구간별로 요약한 것이다. 강의 전체를 3문장 이내로 요약해라. 문장만 쓰고 목록이나 제목은 쓰지 마라."_s
                          : u"Below are section-by-section notes of a lecture. Summarize the whole lecture in at most "
                            u"3 sentences. Write sentences only, no list or heading."_s;
}

// Asks for 5 to 7 "- " lines, one idea each; the result keeps at most seven key points.
QString keyPoints(LectureSummaryLanguage language) {
  return korean(language) ? u"다음은 강의를 구간별로 요약한 것이다. 시험과 복습에 꼭 필요한 핵심 내용을 \"- \" 목록 5~7줄로만 써라. 한 줄에 한 가지만 쓴다."_s
                          : u"Below are section-by-section notes of a lecture. List the key points a student must know "
                            u"for review and exams, as 5 to 7 lines starting with \"- \". One idea per line."_s;
}

// Asks for the word exactly as written in the sentence, because a key word that does not appear in
// the sentence yields no quiz item.
QString keyWord(LectureSummaryLanguage language) {
  return korean(language) ? u"아래 문장에서 시험 빈칸 문제로 낼 핵심 낱말 하나를 골라라. 문장에 나온 그대로 그 낱말만 한 줄로 써라. 다른 말은 쓰지 마라."_s
                          : u"Pick the one key word from the sentence below that would make a good fill-in-the-blank "
                            u"exam question. Write only that word, exactly as it appears in the sentence, on one line. "
                            u"Write nothing else."_s;
}

}  // namespace LectureSummaryPrompts
