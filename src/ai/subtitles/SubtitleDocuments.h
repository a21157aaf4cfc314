#pragma once

#include "ai/subtitles/SubtitleCue.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The two files written beside a recording: SubRip subtitles and a plain
// transcript. Pure text, line feeds only; they never fail.
namespace SubtitleDocuments {

// "HH:MM:SS,mmm" to the nearest millisecond (halves up), negative times as 0;
// hours are not wrapped (100:00:00,000).
QString formatSRTTime(double seconds);

// "MM:SS" below an hour, "HH:MM:SS" from then on, the fraction dropped.
QString formatTranscriptTime(double seconds);

// Blocks of index, time range and text, one empty line between them; no cues
// give one placeholder cue of two seconds.
QString buildSRTString(const std::vector<SubtitleCue>& cues);

// A header naming the recording and when the transcript was made, then one
// "[start] text" line per cue (or the placeholder line).
QString buildTXTTranscriptString(const QString& mediaFilename, const std::vector<SubtitleCue>& cues,
                                 const QDateTime& createdAt = QDateTime::currentDateTime());

}  // namespace SubtitleDocuments
