#pragma once

#include "ai/AILectureSummarizer.h"
#include "ai/LectureSummaryTypes.h"
#include "ai/subtitles/AISubtitleGenerator.h"
#include "library/LosslessMediaTrimmer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>
#include <variant>

// The jobs the library window runs on a saved recording: its playing time
// and a lossless trimmed copy of it, subtitles with a transcript, and a
// lecture summary of its subtitles. The views reach these jobs only through
// here; the shell hands in the system's speech recognition and local
// language model. A copy shares what it was given. Main thread only; each
// job reports as its own call below says.
class LibraryJobs {
 public:
  // Subtitles and a transcript for a recording, as
  // AISubtitleGenerator::generateSRTAndTranscript: progress on the job's
  // thread, the result on the main thread.
  using SubtitleJob = std::function<std::stop_source(const QString& mediaPath, const QString& localeIdentifier,
                                                     AISubtitleGenerator::ProgressHandler onProgress,
                                                     std::function<void(AISubtitleGenerator::Result)> completion)>;
  // A summary's Markdown document, or why none was made.
  using SummaryOutcome = std::variant<QString, LectureSummaryError>;

  // `subtitleLocales` are the locale identifiers the subtitle job can
  // recognise here ("en-US"). Without a subtitle job no subtitles can be
  // made; without a summarizer no summary. `summarizer` outlives every copy.
  explicit LibraryJobs(SubtitleJob generateSubtitles = {}, QStringList subtitleLocales = {},
                       AILectureSummarizer* summarizer = nullptr);

  // As LosslessMediaTrimmer::loadDurationSeconds and exportTrimmedCopy.
  void loadDurationSeconds(const QString& path, std::function<void(double)> completion) const;
  void exportTrimmedCopy(const QString& sourcePath, double startSeconds, double endSeconds,
                         std::function<void(LosslessMediaTrimmer::Result)> completion) const;

  bool canGenerateSubtitles() const { return static_cast<bool>(generateSubtitles_); }
  const QStringList& subtitleLocales() const { return subtitleLocales_; }
  // Only when canGenerateSubtitles.
  std::stop_source generateSubtitles(const QString& mediaPath, const QString& localeIdentifier,
                                     AISubtitleGenerator::ProgressHandler onProgress,
                                     std::function<void(AISubtitleGenerator::Result)> completion) const;

  bool canSummarize() const { return summarizer_ != nullptr; }
  // As the summarizer's calls of the same names; unavailable without one,
  // and a check then does nothing.
  LectureSummaryAvailability summaryAvailability(const QString& localeIdentifier,
                                                 std::function<void()> changed) const;
  void checkSummaryAvailability(const QString& localeIdentifier, QObject* context,
                                std::function<void(LectureSummaryAvailability)> done) const;
  // Only when canSummarize.
  QString summaryUnavailableMessage(LectureSummaryAvailability availability) const;
  // The summary of the SubRip text `srtText` in the language of
  // `localeIdentifier`, as the Markdown document titled with `sourceName`.
  // Only when canSummarize. `onProgress` is called on the summary's own
  // thread, `completion` on the main thread, and not once `context` is gone.
  void summarize(const QString& srtText, const QString& sourceName, const QString& localeIdentifier,
                 AILectureSummarizer::Progress onProgress, QObject* context,
                 std::function<void(SummaryOutcome)> completion) const;

 private:
  SubtitleJob generateSubtitles_;
  QStringList subtitleLocales_;
  AILectureSummarizer* summarizer_;
};
