/*
 * Turns a list of subtitle cues into two texts: a SubRip document with one numbered block per cue,
 * and a plain transcript with a header and one timestamped line per cue. Two helpers format times
 * for them: the SubRip one to the millisecond, the transcript one to the whole second. An empty
 * cue list gives a single placeholder line in either text.
 */
#include "ai/subtitles/SubtitleDocuments.h"

#include "core/Localization.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

const QString noSpeechLine = u"(인식된 음성이 없습니다 / No speech detected)"_s;
const QString rule = QString(60, u'=');

// Pads to at least two digits and never cuts: 7 gives "07", while 100 stays "100".
QString twoDigits(int64_t value) { return QString::number(value).rightJustified(2, u'0'); }

}  // namespace

namespace SubtitleDocuments {

QString formatSRTTime(double seconds) {
  // Negative times count as 0, and the time is rounded to whole milliseconds first. For example,
  // 3661.25 s is 3661250 ms: 1 hour, 61 − 60 = 1 minute, 3661 − 61·60 = 1 second and 250 ms,
  // giving "01:01:01,250".
  const int64_t ms = std::llround(std::max(seconds, 0.0) * 1000);
  const int64_t hours = ms / 3'600'000;
  const int64_t minutes = ms / 60'000 - hours * 60;
  const int64_t wholeSeconds = ms / 1000 - (ms / 60'000) * 60;
  return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(wholeSeconds) + u',' +
         QString::number(ms % 1000).rightJustified(3, u'0');
}

QString formatTranscriptTime(double seconds) {
  const auto whole = static_cast<int64_t>(std::floor(std::max(seconds, 0.0)));
  // For example, 3725.9 s floors to 3725: 3725/60 = 62, and 62 % 60 = 2 minutes with 5 seconds, so
  // "02:05"; at 3600 or more the hour is put in front, giving "01:02:05".
  const QString minutesAndSeconds = twoDigits(whole / 60 % 60) + u':' + twoDigits(whole % 60);
  return whole < 3600 ? minutesAndSeconds : twoDigits(whole / 3600) + u':' + minutesAndSeconds;
}

QString buildSRTString(const std::vector<SubtitleCue>& cues) {
  if (cues.empty()) return u"1\n00:00:00,000 --> 00:00:02,000\n"_s + noSpeechLine + u'\n';
  QStringList blocks;
  for (const SubtitleCue& cue : cues) {
    // The cue's own index is written as it is; cues are not renumbered here.
    blocks << QString::number(cue.index) + u'\n' + formatSRTTime(cue.startTime) + u" --> "_s +
                  formatSRTTime(cue.endTime) + u'\n' + cue.text + u'\n';
  }
  // Each block already ends in a line feed, so the join leaves one empty line between blocks and a
  // single line feed at the end.
  return blocks.join(u'\n');
}

QString buildTXTTranscriptString(const QString& mediaFilename, const std::vector<SubtitleCue>& cues,
                                 const QDateTime& createdAt) {
  // The header is Korean whatever the interface language.
  QStringList lines{rule,
                    AppBrand::fullName + u" — AI 자동 음성 기록록 (Transcript)"_s,
                    u"원본 파일: "_s + mediaFilename,
                    u"생성 일시: "_s + createdAt.toString(u"yyyy-MM-dd HH:mm"_s),
                    rule,
                    QString()};
  if (cues.empty()) lines << noSpeechLine;
  for (const SubtitleCue& cue : cues) lines << u'[' + formatTranscriptTime(cue.startTime) + u"] "_s + cue.text;
  // The trailing empty entry makes the joined text end with a line feed.
  lines << QString();
  return lines.join(u'\n');
}

}  // namespace SubtitleDocuments
