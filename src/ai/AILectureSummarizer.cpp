/*
 * Runs a lecture summary on the object's own queue and hands the outcome back through the main
 * queue. Delivery is skipped once destruction has requested a stop, or if a given context object
 * is gone. summarizeNow checks the model's availability for the locale, then rejects an empty
 * transcript, then passes the cues to a LectureSummaryEngine that shares the stop token.
 */
#include "ai/AILectureSummarizer.h"

#include "ai/LectureSummaryEngine.h"
#include "core/MainQueue.h"

#include <QPointer>

AILectureSummarizer::AILectureSummarizer(LanguageModel& model) : model_(model) {}

// A job that sees this stop request returns without posting its completion.
AILectureSummarizer::~AILectureSummarizer() { stop_.request_stop(); }

void AILectureSummarizer::summarize(std::vector<LectureSummaryCue> cues, QString localeIdentifier,
                                    Progress onProgress, QObject* context, std::function<void(Outcome)> completion) {
  QPointer<QObject> guard(context);
  // A null context still gets delivery; a non-null one destroyed before delivery drops it.
  const bool guarded = context != nullptr;
  queue_.async([this, cues = std::move(cues), localeIdentifier = std::move(localeIdentifier),
                onProgress = std::move(onProgress), guard, guarded, completion = std::move(completion)] {
    const std::stop_token stop = stop_.get_token();
    Outcome outcome = summarizeNow(cues, localeIdentifier, onProgress, stop);
    if (stop.stop_requested()) return;
    MainQueue::post([guard, guarded, completion, outcome = std::move(outcome)] {
      if (guarded && !guard) return;
      completion(outcome);
    });
  });
}

AILectureSummarizer::Outcome AILectureSummarizer::summarizeNow(const std::vector<LectureSummaryCue>& cues,
                                                               const QString& localeIdentifier,
                                                               const Progress& onProgress, std::stop_token stop) {
  // Asked afresh, not from the card's cached answer: a server stopped since
  // the last drawing is reported before any request is made.
  const LectureSummaryAvailability availability = fromModel(model_.checkAvailability(localeIdentifier));
  if (availability != LectureSummaryAvailability::available) {
    return LectureSummaryError::unavailableBecause(availability);
  }
  // Availability is checked first, so an unavailable model is reported even when there are no
  // cues.
  if (cues.empty()) return LectureSummaryError{LectureSummaryError::Kind::emptyTranscript};
  LectureSummaryEngine engine(model_, lectureSummaryLanguage(localeIdentifier), std::move(stop));
  return engine.run(cues, onProgress);
}
