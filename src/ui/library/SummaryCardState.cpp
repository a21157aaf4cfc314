/*
 * Drives the summary card: it asks the jobs whether on-device summarising works for the subtitle
 * card's language, finds the shown entry's existing summary, and runs a summary job. A run is a
 * chain of steps that each come back to the main thread: read the .srt off the main thread,
 * summarize(), write the document atomically off the main thread, then saved() or fail(). Every
 * step captures the media path, filename, locale and output path fixed at the start of the run.
 * The card re-emits SubtitleCardState's changed signal, so its run button follows the subtitle
 * job.
 */
#include "ui/library/SummaryCardState.h"

#include "core/Localization.h"
#include "core/MainQueue.h"
#include "ui/library/OffMainThread.h"
#include "ui/library/SubtitleCardState.h"
#include "ui/library/SummaryFileNames.h"
#include "ui/library/TextFiles.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Prefixes a reason, e.g. "Couldn't summarize: " followed by the reason's text.
QString couldNotSummarize(const QString& reason) {
  return ::tr(u"요약하지 못했어요: "_s, u"Couldn't summarize: "_s) + reason;
}

}  // namespace

SummaryCardState::SummaryCardState(LibraryCardContext context, SubtitleCardState& subtitles, QObject* parent)
    : LibraryCardState(std::move(context), parent),
      subtitles_(subtitles),
      redraw_([self = QPointer<SummaryCardState>(this)] {
        if (self) emit self->changed();
      }) {
  // The subtitle job disables the run button; the language is the summary's.
  connect(&subtitles_, &SubtitleCardState::changed, this, &SummaryCardState::changed);
  // A new language changes the locale identifier, so availability must be asked again for it.
  connect(&subtitles_, &SubtitleCardState::languageChanged, this, [this] {
    emit changed();
    checkAvailability();
  });
  // The first check runs at construction, so the notice reflects the model before any entry is
  // shown.
  checkAvailability();
}

QString SummaryCardState::title() const {
  return ::tr(u"🧠 AI 강의 요약 · 목차 · 복습 퀴즈"_s, u"🧠 AI Lecture Summary, Contents & Quiz"_s);
}

QString SummaryCardState::description() const {
  return ::tr(u"만든 자막을 이 컴퓨터에서 돌아가는 AI가 읽고 한눈에 보기, 핵심 내용, 시간별 목차, 빈칸 복습 퀴즈를 "
              u"만들어요. 인터넷으로 보내지 않고, 긴 강의는 5분씩 나눠서 요약해요."_s,
              u"The AI running on this computer reads your subtitles and writes an overview, key points, a "
              u"timestamped table of contents and a fill-in-the-blank quiz. Nothing is uploaded; long lectures are "
              u"summarized 5 minutes at a time."_s);
}

// The summary's locale is the subtitle card's language, not the interface language.
QString SummaryCardState::localeIdentifier() const { return rawValue(subtitles_.language()); }

LectureSummaryAvailability SummaryCardState::availability() const {
  // Read on every property access; notice, showsNotice, showsHint, showsRun and canRun all go
  // through it.
  return jobs().summaryAvailability(localeIdentifier(), redraw_);
}

QString SummaryCardState::notice() const {
  // When summarising is possible at all, the message depends on the current availability;
  // otherwise a generic try-later text is shown.
  if (jobs().canSummarize()) return jobs().summaryUnavailableMessage(availability());
  return ::tr(u"지금은 이 컴퓨터의 AI를 쓸 수 없어요. 잠시 뒤 다시 시도해 주세요."_s,
              u"The on-device AI isn't available right now. Please try again later."_s);
}

bool SummaryCardState::showsNotice() const { return availability() != LectureSummaryAvailability::available; }

QString SummaryCardState::hint() const {
  return ::tr(u"먼저 위에서 AI 자막(.srt)을 만들면 요약을 만들 수 있어요."_s,
              u"Create AI subtitles (.srt) above first, then you can summarize."_s);
}

// With no notice shown, exactly one of hint and run shows: hint when the entry lacks an .srt or no
// entry is shown, run when it has an .srt.
bool SummaryCardState::showsHint() const { return !showsNotice() && !(entry() && entry()->hasSRTSubtitle); }

bool SummaryCardState::showsRun() const { return !showsNotice() && entry() && entry()->hasSRTSubtitle; }

// Disabled while either this card's job or the subtitle card's job runs.
bool SummaryCardState::canRun() const { return showsRun() && !isRunning_ && !subtitles_.isRunning(); }

QString SummaryCardState::runText() const {
  return isRunning_ ? ::tr(u"AI 요약 중…"_s, u"Summarizing…"_s) : ::tr(u"AI 강의 요약 만들기"_s, u"Summarize Lecture"_s);
}

QString SummaryCardState::openText() const { return ::tr(u"요약 파일 열기"_s, u"Open Summary"_s); }

QString SummaryCardState::previewTitle() const { return ::tr(u"요약 미리보기"_s, u"Summary Preview"_s); }

QString SummaryCardState::copyText() const { return ::tr(u"전체 복사"_s, u"Copy All"_s); }

void SummaryCardState::checkAvailability() {
  jobs().checkSummaryAvailability(localeIdentifier(), this, [this](LectureSummaryAvailability) { emit changed(); });
}

void SummaryCardState::load() {
  // Both are cleared so showsOpen is false and no stale preview shows until the read finds a file.
  summaryPath_.clear();
  previewText_.clear();
  // Entries that cannot be trimmed and subtitled get no lookup and no availability check.
  if (!entry() || !entry()->isTrimAndSubtitleCapable()) return;
  const QString path = entry()->id;
  // Computed here, on the main thread, from the interface language at load time.
  const QStringList candidates = SummaryFileNames::pathsToLookIn(path);
  offMainThread<TextFiles::Found>(
      this, [candidates] { return TextFiles::readFirst(candidates); },
      [this, path](TextFiles::Found found) {
        // A result for an entry no longer shown is discarded.
        if (!shows(path)) return;
        // found.path is empty when no candidate could be read, which leaves showsOpen false.
        summaryPath_ = found.path;
        previewText_ = found.text;
        emit changed();
      });
  checkAvailability();
}

void SummaryCardState::run() {
  // canRun already covers no entry, no .srt, a shown notice and either job running.
  if (!canRun()) return;
  isRunning_ = true;
  progress_ = 0.02;
  status_ = ::tr(u"자막을 읽는 중…"_s, u"Reading subtitles…"_s);
  context().feedback.clear();
  emit changed();
  // Fixed now: a later change of language or selection does not reach the job.
  const QString mediaPath = entry()->id;
  const QString filename = entry()->filename();
  const QString locale = localeIdentifier();
  // The output name follows the interface language, while the locale passed to the job follows the
  // subtitle language.
  const QString outputPath = SummaryFileNames::pathToWrite(mediaPath);
  const QString srtPath = entry()->srtURL().toLocalFile();
  offMainThread<std::optional<QString>>(
      this, [srtPath] { return TextFiles::read(srtPath); },
      [=, this](std::optional<QString> srtText) {
        // An unreadable or non-UTF-8 .srt fails the run, e.g. "Couldn't summarize: cannot read the
        // subtitle file: talk.srt".
        if (!srtText) {
          fail(couldNotSummarize(::tr(u"자막 파일을 읽을 수 없습니다: "_s, u"cannot read the subtitle file: "_s) +
                                 QFileInfo(srtPath).fileName()));
          return;
        }
        summarize(mediaPath, filename, locale, outputPath, *srtText);
      });
}

void SummaryCardState::summarize(const QString& mediaPath, const QString& filename, const QString& localeIdentifier,
                                 const QString& outputPath, const QString& srtText) {
  const QPointer<SummaryCardState> self(this);
  jobs().summarize(
      srtText, filename, localeIdentifier,
      // On the summary's thread: each report travels to the main thread.
      [self](double fraction, int part, int count) {
        MainQueue::post([self, fraction, part, count] {
          if (!self || !self->isRunning_) return;
          // Clamped to at least 0.02 so an early report of 0 does not pull the bar below its
          // starting value.
          self->progress_ = std::max(fraction, 0.02);
          const QString p = QString::number(part), n = QString::number(count);
          // Part 2 of 5 at 0.4 shows "Summarizing part 2 of 5…"; part 5 of 5 at 0.95 shows the
          // overview-and-quiz text; part 5 of 5 at 0.5 still shows the part text.
          self->status_ = part < count || fraction < 0.9
                              ? ::tr(u"구간 "_s + p + u"/"_s + n + u" 요약 중…"_s,
                                     u"Summarizing part "_s + p + u" of "_s + n + u"…"_s)
                              : ::tr(u"전체 요약과 퀴즈 만드는 중…"_s, u"Writing overview and quiz…"_s);
          emit self->changed();
        });
      },
      this,
      [=, this](LibraryJobs::SummaryOutcome outcome) {
        if (const auto* error = std::get_if<LectureSummaryError>(&outcome)) {
          fail(errorText(*error));
          return;
        }
        // Without an error, the outcome holds the finished Markdown document.
        const QString document = std::get<QString>(std::move(outcome));
        offMainThread<std::optional<QString>>(
            this, [outputPath, document] { return TextFiles::writeAtomically(outputPath, document); },
            [=, this](std::optional<QString> writeError) {
              // writeAtomically returns a reason only on failure, so any value here means the file
              // was not written.
              if (writeError) {
                fail(couldNotSummarize(*writeError));
                return;
              }
              saved(mediaPath, outputPath, document);
            });
      });
}

void SummaryCardState::saved(const QString& mediaPath, const QString& outputPath, const QString& document) {
  // The busy state ends even when another entry is shown by now.
  isRunning_ = false;
  // Only the recording it was made of shows the new summary.
  if (shows(mediaPath)) {
    summaryPath_ = outputPath;
    previewText_ = document;
  }
  emit changed();
  // Only the file name is shown, not the full path.
  context().feedback.showSuccess(::tr(u"🧠 AI 강의 요약을 저장했어요: "_s, u"🧠 Lecture summary saved: "_s) +
                                 QFileInfo(outputPath).fileName());
}

void SummaryCardState::fail(const QString& reason) {
  isRunning_ = false;
  emit changed();
  context().feedback.showFailure(reason);
}

QString SummaryCardState::errorText(const LectureSummaryError& error) const {
  switch (error.kind) {
    case LectureSummaryError::Kind::emptyTranscript:
      return ::tr(u"자막 파일에 요약할 글이 없어요."_s, u"The subtitle file has no text to summarize."_s);
    case LectureSummaryError::Kind::nothingSummarized:
      return ::tr(u"이 컴퓨터의 AI가 이 녹화를 요약하지 못했어요. 잠시 뒤 다시 시도해 주세요."_s,
                  u"The on-device AI couldn't summarize this recording. Please try again later."_s);
    case LectureSummaryError::Kind::unavailable:
      // If summarising is possible at all, the model's message for the reported availability is
      // used; otherwise the generic notice is.
      return jobs().canSummarize() ? jobs().summaryUnavailableMessage(error.availability) : notice();
  }
  // Reached only for a kind not handled above; it falls back to the error's own description.
  return couldNotSummarize(error.errorDescription());
}

void SummaryCardState::copyAll() {
  QGuiApplication::clipboard()->setText(previewText_);
  context().feedback.showSuccess(::tr(u"요약이 클립보드에 복사되었습니다!"_s, u"Summary copied to clipboard!"_s));
}

void SummaryCardState::openSummary() {
  // Opens nothing unless load() or saved() recorded a summary path.
  if (showsOpen()) context().openFile(summaryPath_);
}
