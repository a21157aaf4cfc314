/*
 * Holds the trim card's range for one library entry. load() clears the range and asks the jobs
 * service for the entry's length. Its callback fills the length, start and end only while that
 * entry is still shown. The sliders move start and end within bounds that keep them apart, and
 * save() hands the range to the jobs service to write a new file, then reports through the card
 * context's feedback. Every change emits changed, which refreshes all properties together.
 */
#include "ui/library/TrimCardState.h"

#include "core/Localization.h"
#include "library/LibraryTexts.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

TrimCardState::TrimCardState(LibraryCardContext context, QObject* parent)
    : LibraryCardState(std::move(context), parent) {}

QString TrimCardState::title() const {
  return ::tr(u"✂️ 1초 무손실 앞뒤 자르기 (원본 화질 100% 보존 · 새 파일로 저장)"_s,
              u"✂️ 1-Second Lossless Trim (Zero Re-encoding · Non-destructive)"_s);
}

QString TrimCardState::note() const {
  return ::tr(u"미디어 길이를 불러오는 중이거나 너무 짧은 파일입니다."_s,
              u"Loading media duration or clip is too short."_s);
}

// The value is gated on rangeFor_ rather than duration_ alone, so it reads 0 as soon as the shown
// entry's id stops matching, before load() runs again.
double TrimCardState::duration() const { return entry() && rangeFor_ == entry()->id ? duration_ : 0; }

// The comparison is strict: a 0.5 s clip shows the note, while a 0.6 s clip shows the sliders.
bool TrimCardState::hasRange() const { return duration() > shortestTrimmable; }

QString TrimCardState::durationText() const { return duration() > 0 ? formatDuration(duration()) : QString(); }

// Start stays at least minimumLength before the end, so an end of 10 allows a start of at most
// 9.7. The 0.1 floor keeps the bound positive when the end is below 0.3 s.
double TrimCardState::startMaximum() const { return std::max(end_ - minimumLength, 0.1); }

// The bound is capped at the length, so a start of 9.9 in a 10 s clip gives 10.0, not 10.2. This
// keeps the bound within std::clamp's range in setEnd.
double TrimCardState::endMinimum() const { return std::min(start_ + minimumLength, duration_); }

QString TrimCardState::startText() const { return ::tr(u"시작 지점: "_s, u"Start: "_s) + formatDuration(start_); }

QString TrimCardState::endText() const { return ::tr(u"종료 지점: "_s, u"End: "_s) + formatDuration(end_); }

QString TrimCardState::lengthText() const {
  // The value is floored at 0 so a negative length never prints.
  const QString length = formatDuration(std::max(end_ - start_, 0.0));
  return ::tr(u"선택된 구간 길이: "_s + length + u" (원본 파일은 안전하게 유지됩니다)"_s,
              u"Selected length: "_s + length + u" (Original file is preserved)"_s);
}

bool TrimCardState::canSave() const { return hasRange() && !isTrimming_ && end_ - start_ >= minimumLength; }

QString TrimCardState::saveText() const {
  return isTrimming_ ? ::tr(u"자르는 중…"_s, u"Trimming…"_s) : ::tr(u"선택 구간 잘라서 저장"_s, u"Save Trimmed Copy"_s);
}

void TrimCardState::setStart(double seconds) {
  // Start is clamped against the current end, so moving start never pushes the end.
  start_ = std::clamp(seconds, 0.0, startMaximum());
  emit changed();
}

void TrimCardState::setEnd(double seconds) {
  end_ = std::clamp(seconds, endMinimum(), duration_);
  emit changed();
}

void TrimCardState::load() {
  // The card is reset first, so an entry that cannot be trimmed shows no stale range from the one
  // before.
  rangeFor_.clear();
  duration_ = start_ = end_ = 0;
  if (!entry() || !entry()->isTrimAndSubtitleCapable()) return;
  const QString path = entry()->id;
  // The QPointer drops the result if the card is destroyed before the length arrives.
  jobs().loadDurationSeconds(path, [self = QPointer<TrimCardState>(this), path](double seconds) {
    // A length that arrives after another entry was chosen is not that entry's.
    if (!self || !self->shows(path)) return;
    self->rangeFor_ = path;
    // The range starts as the whole file.
    self->duration_ = self->end_ = seconds;
    self->start_ = 0;
    emit self->changed();
  });
}

void TrimCardState::save() {
  if (!canSave()) return;
  // Setting the flag and emitting before the job starts turns canSave off and shows the trimming
  // text, so a second click cannot start another export.
  isTrimming_ = true;
  context().feedback.clear();
  emit changed();
  jobs().exportTrimmedCopy(
      entry()->id, start_, end_, [self = QPointer<TrimCardState>(this)](LosslessMediaTrimmer::Result result) {
        if (!self) return;
        // The flag is cleared before the result is looked at, so the button comes back after both
        // failure and success.
        self->isTrimming_ = false;
        emit self->changed();
        // The result holds either an AppError or the new file's path.
        if (const auto* error = std::get_if<AppError>(&result)) {
          self->context().feedback.showFailure(error->message);
          return;
        }
        // The library is refreshed so the new copy appears, and the message names only its file
        // name.
        self->context().refreshLibrary();
        self->context().feedback.showSuccess(::tr(u"✂️ 무손실 자르기 완료: "_s, u"✂️ Trimmed file saved: "_s) +
                                             QFileInfo(std::get<QString>(result)).fileName());
      });
}
