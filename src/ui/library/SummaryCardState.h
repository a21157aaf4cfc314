#pragma once

#include "ai/LectureSummaryTypes.h"
#include "ui/library/LibraryCardState.h"

#include <QString>

#include <functional>

class SubtitleCardState;

// The AI lecture summary card: whether the local model can be used, the job
// that turns the shown recording's .srt into a Markdown summary beside it,
// its progress, the shown entry's summary with Copy All and the button that
// opens it. A summary is found under either language's name; a new one is
// written under the current language's. The job's document goes to the card
// only while its own recording is shown.
class SummaryCardState : public LibraryCardState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("part of the library window's state")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString description READ description NOTIFY changed)
  Q_PROPERTY(QString notice READ notice NOTIFY changed)
  Q_PROPERTY(bool showsNotice READ showsNotice NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(bool showsHint READ showsHint NOTIFY changed)
  Q_PROPERTY(bool showsRun READ showsRun NOTIFY changed)
  Q_PROPERTY(bool canRun READ canRun NOTIFY changed)
  Q_PROPERTY(QString runText READ runText NOTIFY changed)
  Q_PROPERTY(bool showsOpen READ showsOpen NOTIFY changed)
  Q_PROPERTY(QString openText READ openText NOTIFY changed)
  Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY changed)
  Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
  Q_PROPERTY(QString copyText READ copyText NOTIFY changed)

 public:
  // `subtitles` gives the language and tells whether a subtitle job runs.
  SummaryCardState(LibraryCardContext context, SubtitleCardState& subtitles, QObject* parent = nullptr);

  QString title() const;
  QString description() const;
  LectureSummaryAvailability availability() const;
  QString notice() const;
  bool showsNotice() const;
  QString hint() const;
  bool showsHint() const;
  bool showsRun() const;
  bool canRun() const;
  QString runText() const;
  // A summary of the shown entry was found.
  bool showsOpen() const { return !summaryPath_.isEmpty(); }
  QString openText() const;
  bool isRunning() const { return isRunning_; }
  double progress() const { return progress_; }
  const QString& status() const { return status_; }
  QString previewTitle() const;
  const QString& previewText() const { return previewText_; }
  QString copyText() const;

  Q_INVOKABLE void run();
  Q_INVOKABLE void copyAll();
  Q_INVOKABLE void openSummary();
  // Asks the model again; the card redraws once it answers.
  Q_INVOKABLE void checkAvailability();

 protected:
  void load() override;

 private:
  QString localeIdentifier() const;
  void summarize(const QString& mediaPath, const QString& filename, const QString& localeIdentifier,
                 const QString& outputPath, const QString& srtText);
  void saved(const QString& mediaPath, const QString& outputPath, const QString& document);
  void fail(const QString& reason);
  QString errorText(const LectureSummaryError& error) const;

  SubtitleCardState& subtitles_;
  // Handed to every availability read: the card redraws when the model's
  // background check learns something else than what was drawn.
  std::function<void()> redraw_;
  bool isRunning_ = false;
  double progress_ = 0;
  QString status_;
  // The shown entry's summary file and its text; empty when none was found.
  QString summaryPath_;
  QString previewText_;
};
