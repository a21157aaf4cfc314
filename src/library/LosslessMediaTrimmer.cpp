/*
 * Runs the library's trim operations: the public entry points hand work to the global thread pool
 * and post its result back through MainQueue, while readDurationSeconds and writeTrimmedCopy do
 * the blocking work directly on the calling thread. A trim opens the source with MovieRangeCopier,
 * clamps the asked range to its duration, reserves a hidden file beside the wanted name, copies
 * the range into it and then moves it to the first free copy name. Failures in the copier's setup
 * map to cannotStartCode and later ones to exportFailedCode.
 */
#include "library/LosslessMediaTrimmer.h"

#include "core/FreeFileNames.h"
#include "core/Localization.h"
#include "core/MainQueue.h"
#include "platform/media/MovieRangeCopier.h"
#include "platform/media/ReservedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LosslessMediaTrimmer {
namespace {

// The shortest copy, whatever was asked for.
constexpr double shortestSeconds = 0.2;

// With no reason the message has no parenthesised part; both error builders follow this rule.
AppError cannotStart(const QString& reason) {
  if (reason.isEmpty()) {
    return {errorDomain, cannotStartCode,
            tr(u"무손실 편집 세션을 열 수 없습니다."_s, u"Failed to initialize trim session."_s)};
  }
  return {errorDomain, cannotStartCode,
          tr(u"무손실 편집 세션을 열 수 없습니다 (%1)."_s, u"Failed to initialize trim session (%1)."_s).arg(reason)};
}

AppError exportFailed(const QString& reason) {
  if (reason.isEmpty()) return {errorDomain, exportFailedCode, tr(u"편집 내보내기 실패"_s, u"Trim export failed"_s)};
  return {errorDomain, exportFailedCode,
          tr(u"편집 내보내기 실패 (%1)"_s, u"Trim export failed (%1)"_s).arg(reason)};
}

QString unknownLength() { return tr(u"파일의 길이를 알 수 없습니다"_s, u"the length of the file is unknown"_s); }

// The result is computed on the pool thread while the posted lambda's capture is built, then moved
// into completion on the main thread; work and completion are moved in, so each call stands on its
// own.
template <typename R>
void runOnPool(std::function<R()> work, std::function<void(R)> completion) {
  QThreadPool::globalInstance()->start([work = std::move(work), completion = std::move(completion)] {
    MainQueue::post([result = work(), completion]() mutable { completion(std::move(result)); });
  });
}

}  // namespace

void loadDurationSeconds(const QString& path, std::function<void(double)> completion) {
  runOnPool<double>([path] { return readDurationSeconds(path); }, std::move(completion));
}

void exportTrimmedCopy(const QString& sourcePath, double startSeconds, double endSeconds,
                       std::function<void(Result)> completion) {
  // The name tells when the user asked, not when the pool got to it.
  const QTime now = QTime::currentTime();
  // [=] copies the path, the bounds and the time, so the pool task does not depend on the caller's
  // arguments staying alive.
  runOnPool<Result>([=] { return writeTrimmedCopy(sourcePath, startSeconds, endSeconds, now); },
                    std::move(completion));
}

double readDurationSeconds(const QString& path) {
  auto opened = MovieRangeCopier::open(path);
  // A failed open reads the same as an unusable length: 0.
  const auto* copier = std::get_if<std::unique_ptr<MovieRangeCopier>>(&opened);
  return copier ? usableDuration((*copier)->durationSeconds()) : 0;
}

Result writeTrimmedCopy(const QString& sourcePath, double startSeconds, double endSeconds, const QTime& now) {
  auto opened = MovieRangeCopier::open(sourcePath);
  if (const auto* failure = std::get_if<MovieRangeCopier::Failure>(&opened)) return cannotStart(failure->reason);
  MovieRangeCopier& copier = *std::get<std::unique_ptr<MovieRangeCopier>>(opened);
  const auto range = clampedRange(startSeconds, endSeconds, copier.durationSeconds());
  // clampedRange gives none only for an unusable duration, so that is the only reason reported
  // here.
  if (!range) return cannotStart(unknownLength());

  const QFileInfo wanted(trimmedCopyPath(sourcePath, now));
  // Hidden, so that the library does not list it while it grows; it keeps
  // the extension, which the muxers expect.
  QString error;
  const auto partial = ReservedFile::reserve(
      QDir(wanted.path()).filePath(u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".trim."_s +
                                   wanted.suffix()),
      error);
  if (!partial) return cannotStart(error);
  // A failure in the copier's setUp stage counts as not starting; a failure in any other stage is
  // an export failure.
  if (const auto failure = copier.copy(range->start, range->end, partial->path())) {
    return failure->stage == MovieRangeCopier::Failure::Stage::setUp ? cannotStart(failure->reason)
                                                                     : exportFailed(failure->reason);
  }
  // Not synced to the disk first, unlike a recording rewritten in place:
  // nothing is replaced here, so a crash right after can cost at most this
  // copy, never the source, and a sync would double the trim's time.
  const auto copyPath = FreeFileNames::moveToFirstFreeCopy(partial->path(), wanted.path(), wanted.completeBaseName(),
                                                           wanted.suffix(), FreeFileNames::Numbering::spaced);
  if (!copyPath) return exportFailed({});
  partial->keep();  // now under the copy's name
  return *copyPath;
}

double usableDuration(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

std::optional<TrimRange> clampedRange(double startSeconds, double endSeconds, double durationSeconds) {
  if (usableDuration(durationSeconds) == 0) return std::nullopt;
  // With a 10 s recording, start 9.95 and end 20 give 9.8 to 10, and start -1 and end 0.1 give 0
  // to 0.2.
  const double start = std::max(0.0, std::min(startSeconds, durationSeconds - shortestSeconds));
  const double end = std::max(start + shortestSeconds, std::min(endSeconds, durationSeconds));
  return TrimRange{start, end};
}

QString trimmedCopyPath(const QString& sourcePath, const QTime& now) {
  const QFileInfo source(sourcePath);
  // Two trims of one file within the same second share this name; moveToFirstFreeCopy then numbers
  // the second one.
  return QDir(source.path()).filePath(source.completeBaseName() + u"_Trim_"_s + now.toString(u"HHmmss"_s) + u'.' +
                                      source.suffix().toLower());
}

}  // namespace LosslessMediaTrimmer
