/*
 * Maps each summary language to its short code and its write instruction, picks a language from a
 * locale identifier, and gives each error kind an English description.
 */
#include "ai/LectureSummaryTypes.h"

using namespace Qt::StringLiterals;

QString rawValue(LectureSummaryLanguage language) {
  switch (language) {
    case LectureSummaryLanguage::korean: return u"ko"_s;
    case LectureSummaryLanguage::english: return u"en"_s;
    case LectureSummaryLanguage::japanese: return u"ja"_s;
  }
  // Reached only for a value outside the enum, for example one made by a cast; it falls back to
  // Korean's code.
  return u"ko"_s;
}

// Only the first two letters count after lowering: "en-US" gives English, "JA_jp" gives Japanese,
// and "ko-KR", "fr" or "" give Korean.
LectureSummaryLanguage lectureSummaryLanguage(const QString& localeIdentifier) {
  const QString lowered = localeIdentifier.toLower();
  if (lowered.startsWith(u"en"_s)) return LectureSummaryLanguage::english;
  if (lowered.startsWith(u"ja"_s)) return LectureSummaryLanguage::japanese;
  return LectureSummaryLanguage::korean;
}

QString writeInstruction(LectureSummaryLanguage language) {
  switch (language) {
    case LectureSummaryLanguage::korean: return u"모든 답은 자연스러운 한국어로 쓴다."_s;
    case LectureSummaryLanguage::english: return u"Write every answer in natural English."_s;
    case LectureSummaryLanguage::japanese: return u"すべての回答を自然な日本語で書く。"_s;
  }
  // An out-of-range value gets an empty sentence, so its instructions carry no language request.
  return {};
}

QString LectureSummaryError::errorDescription() const {
  switch (kind) {
    case Kind::unavailable: return u"The local AI model is not available on this computer."_s;
    case Kind::emptyTranscript: return u"The subtitle file has no text to summarize."_s;
    case Kind::nothingSummarized: return u"The on-device AI could not summarize any part of this recording."_s;
  }
  return {};
}
