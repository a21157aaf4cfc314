#pragma once

#include "ai/subtitles/AISubtitleGenerator.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>

class AILectureSummarizer;

// What the library window's AI cards run their jobs with; the shell wires
// the system's speech recognition and local language model into them.
struct LibraryJobServices {
  // Subtitles and a transcript for a recording, as
  // AISubtitleGenerator::generateSRTAndTranscript: progress on the job's
  // thread, the result on the main thread.
  using SubtitleJob = std::function<std::stop_source(const QString& mediaPath, const QString& localeIdentifier,
                                                     AISubtitleGenerator::ProgressHandler onProgress,
                                                     std::function<void(AISubtitleGenerator::Result)> completion)>;

  // None: the subtitle card's job fails at once, saying so.
  SubtitleJob generateSubtitles;
  // The locale identifiers the job can recognise here ("en-US").
  QStringList subtitleLocales;
  // None: the summary card says the AI cannot be used. Outlives the window.
  AILectureSummarizer* summarizer = nullptr;
};
