/*
 * Gives each transcript language its locale identifier for recognition and summary, and a flagged
 * label for display. Both return an empty text for a value outside the enum.
 */
#include "ai/subtitles/SubtitleCue.h"

using namespace Qt::StringLiterals;

QString rawValue(TranscriptLanguageOption language) {
  switch (language) {
    case TranscriptLanguageOption::korean:
      return u"ko-KR"_s;
    case TranscriptLanguageOption::english:
      return u"en-US"_s;
    case TranscriptLanguageOption::japanese:
      return u"ja-JP"_s;
  }
  return {};
}

QString displayTitle(TranscriptLanguageOption language) {
  switch (language) {
    case TranscriptLanguageOption::korean:
      return u"🇰🇷 한국어 (ko-KR)"_s;
    case TranscriptLanguageOption::english:
      return u"🇺🇸 English (en-US)"_s;
    case TranscriptLanguageOption::japanese:
      return u"🇯🇵 日本語 (ja-JP)"_s;
  }
  return {};
}
