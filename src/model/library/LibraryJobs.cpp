/*
 * Forwards the library window's jobs to the trimmer, the injected subtitle job and the optional
 * summarizer. It adds only two things: checks for a missing summarizer, and turning a summary
 * outcome into Markdown or an error. Duration and trimming go straight to the trimmer's static
 * calls, so they work in every copy, even one built with no arguments.
 */
#include "model/library/LibraryJobs.h"

LibraryJobs::LibraryJobs(SubtitleJob generateSubtitles, QStringList subtitleLocales, AILectureSummarizer* summarizer)
    : generateSubtitles_(std::move(generateSubtitles)),
      subtitleLocales_(std::move(subtitleLocales)),
      summarizer_(summarizer) {}

void LibraryJobs::loadDurationSeconds(const QString& path, std::function<void(double)> completion) const {
  LosslessMediaTrimmer::loadDurationSeconds(path, std::move(completion));
}

void LibraryJobs::exportTrimmedCopy(const QString& sourcePath, double startSeconds, double endSeconds,
                                    std::function<void(LosslessMediaTrimmer::Result)> completion) const {
  LosslessMediaTrimmer::exportTrimmedCopy(sourcePath, startSeconds, endSeconds, std::move(completion));
}

std::stop_source LibraryJobs::generateSubtitles(const QString& mediaPath, const QString& localeIdentifier,
                                                AISubtitleGenerator::ProgressHandler onProgress,
                                                std::function<void(AISubtitleGenerator::Result)> completion) const {
  // An empty job throws std::bad_function_call here, hence the canGenerateSubtitles precondition.
  return generateSubtitles_(mediaPath, localeIdentifier, std::move(onProgress), std::move(completion));
}

LectureSummaryAvailability LibraryJobs::summaryAvailability(const QString& localeIdentifier,
                                                            std::function<void()> changed) const {
  // Without a summarizer, `changed` is dropped and never called, so the answer stays unavailable
  // for good.
  return summarizer_ ? summarizer_->availability(localeIdentifier, std::move(changed))
                     : LectureSummaryAvailability::unavailable;
}

void LibraryJobs::checkSummaryAvailability(const QString& localeIdentifier, QObject* context,
                                           std::function<void(LectureSummaryAvailability)> done) const {
  // Without a summarizer, `done` is never called, so a caller must not wait on it.
  if (summarizer_) summarizer_->checkAvailability(localeIdentifier, context, std::move(done));
}

QString LibraryJobs::summaryUnavailableMessage(LectureSummaryAvailability availability) const {
  return summarizer_->unavailableMessage(availability);
}

void LibraryJobs::summarize(const QString& srtText, const QString& sourceName, const QString& localeIdentifier,
                            AILectureSummarizer::Progress onProgress, QObject* context,
                            std::function<void(SummaryOutcome)> completion) const {
  summarizer_->summarize(
      AILectureSummarizer::parseSRT(srtText), localeIdentifier, std::move(onProgress), context,
      [sourceName, localeIdentifier, completion = std::move(completion)](AILectureSummarizer::Outcome outcome) {
        if (const auto* error = std::get_if<LectureSummaryError>(&outcome)) {
          completion(*error);
          return;
        }
        completion(AILectureSummarizer::markdown(std::get<LectureSummaryResult>(outcome), sourceName,
                                                 lectureSummaryLanguage(localeIdentifier)));
      });
}
