#pragma once

#include "ai/LectureSummaryTypes.h"
#include "core/SerialQueue.h"
#include "platform/llm/LanguageModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>
#include <variant>
#include <vector>

// The lecture summary's front: whether the language model can be used, the
// summary run over it, and the pure steps around it (reading the .srt,
// cutting parts, the Markdown document). The model is the local model
// server of the platform layer; the summary runs off the main thread, one
// request at a time.
class AILectureSummarizer {
 public:
  // Longest span of one part, in seconds.
  static constexpr double sectionSeconds = 300.0;
  // Most characters of one part.
  static constexpr int sectionMaxCharacters = 1400;
  // Most characters of the joined part notes before they are merged.
  static constexpr int reduceMaxCharacters = 1100;

  // A fraction of the work, the current part (from 1) and the part count.
  using Progress = std::function<void(double fraction, int part, int count)>;
  using Outcome = std::variant<LectureSummaryResult, LectureSummaryError>;

  explicit AILectureSummarizer(LanguageModel& model);
  // A running summary stops at its current request and is waited for; its
  // completion is not delivered.
  ~AILectureSummarizer();

  AILectureSummarizer(const AILectureSummarizer&) = delete;
  AILectureSummarizer& operator=(const AILectureSummarizer&) = delete;

  // The last known availability: never blocks, so the summary card may ask
  // at every drawing; the model refreshes it in the background, and
  // `changed` runs on the main thread when that check answers otherwise.
  LectureSummaryAvailability availability(const QString& localeIdentifier, std::function<void()> changed = {}) const;

  // Asks the model now, off the main thread, and hands the answer to `done`
  // on the main thread (not once `context` is gone): a view that drew the
  // last known answer learns when a fresher one is known.
  void checkAvailability(QString localeIdentifier, QObject* context,
                         std::function<void(LectureSummaryAvailability)> done);

  // The notice the summary card shows for an availability, in the interface
  // language, naming the configured server address where it helps.
  QString unavailableMessage(LectureSummaryAvailability availability) const;

  // Checks the model now (availability first, then the cues), then runs the
  // summary in the language made from `localeIdentifier`. Returns at once;
  // `onProgress` is called on the summary's own thread, `completion` on the
  // main thread, and not once `context` is gone.
  void summarize(std::vector<LectureSummaryCue> cues, QString localeIdentifier, Progress onProgress, QObject* context,
                 std::function<void(Outcome)> completion);

  // SubRip text back into timed cues; malformed blocks are dropped.
  static std::vector<LectureSummaryCue> parseSRT(const QString& text);
  // One SubRip time ("hh:mm:ss,fff", also with a point) in seconds; nothing
  // for anything else, including times that are not finite numbers.
  static std::optional<double> parseSRTTime(const QString& text);

  // The cues in parts of at most `sectionSeconds` and `sectionMaxCharacters`
  // (a single longer cue forms a part of its own); no part is empty.
  static std::vector<std::vector<LectureSummaryCue>> makeSections(const std::vector<LectureSummaryCue>& cues);

  // The summary as the Markdown document saved beside the recording.
  static QString markdown(const LectureSummaryResult& result, const QString& sourceName,
                          LectureSummaryLanguage language);
  // Seconds as a clock text: 05:07 below an hour, 1:02:03 from an hour on.
  static QString stamp(double seconds);

 private:
  static LectureSummaryAvailability fromModel(LanguageModelAvailability availability);
  Outcome summarizeNow(const std::vector<LectureSummaryCue>& cues, const QString& localeIdentifier,
                       const Progress& onProgress, std::stop_token stop);

  LanguageModel& model_;
  std::stop_source stop_;
  SerialQueue queue_{"com.brivora.ai.summary"};
  // Apart from the summary's queue: a check must not wait for a long summary.
  SerialQueue availabilityQueue_{"com.brivora.ai.availability"};
};
