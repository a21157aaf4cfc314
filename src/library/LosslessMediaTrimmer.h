#pragma once

#include "core/AppError.h"

#include <QString>
#include <QTime>

#include <functional>
#include <optional>
#include <variant>

// The library's two operations on a recording: its playing time, and a
// trimmed copy of it beside it, sample for sample wherever the copy's
// container takes the recording's codecs. No state: every call stands alone,
// and several may run at once.
namespace LosslessMediaTrimmer {

inline const QString errorDomain = QStringLiteral("SolvaneTrim");
// The copy cannot be begun: the source cannot be read, its length is
// unknown, or the new file cannot be set up.
constexpr int cannotStartCode = -10;
// Copying or finishing the copy failed.
constexpr int exportFailedCode = -11;

using Result = std::variant<QString, AppError>;  // the copy's path, or why not

// On the thread pool; `completion` gets on the main thread the playing time
// in seconds, above 0, or 0 when the file has none that can be used.
void loadDurationSeconds(const QString& path, std::function<void(double)> completion);

// Copies the stretch from `startSeconds` to `endSeconds` (clampedRange) of
// the recording at `sourcePath` into its folder, named by trimmedCopyPath at
// the moment of the call, or that name followed by " 2", " 3"... when it is
// taken: no file is ever replaced or deleted. The copy is written under a
// hidden name and takes its own only once complete, so a failed trim leaves
// nothing behind. On the thread pool; `completion` gets the result on the
// main thread.
void exportTrimmedCopy(const QString& sourcePath, double startSeconds, double endSeconds,
                       std::function<void(Result)> completion);

// What the two run on the pool, on the calling thread; `now` names the copy.
double readDurationSeconds(const QString& path);
Result writeTrimmedCopy(const QString& sourcePath, double startSeconds, double endSeconds, const QTime& now);

// The rules, apart so that they can be checked without a recording.

// `seconds` when it is a real playing time (finite, above 0), else 0.
double usableDuration(double seconds);

struct TrimRange {
  double start = 0;
  double end = 0;
  bool operator==(const TrimRange&) const = default;
};
// Within the recording and at least 0.2 s long: the start no later than
// 0.2 s before the end of the recording and not before 0, the end no later
// than the recording's end and at least 0.2 s after the start. None when the
// recording's length is unknown or not a real one: the range would mean
// nothing.
std::optional<TrimRange> clampedRange(double startSeconds, double endSeconds, double durationSeconds);

// The copy's first choice of name, in the source's folder: its base name
// (the last extension dropped), "_Trim_", the time as HHmmss and the
// source's extension in lower case. Talk.MOV at 09:30:15 gives
// Talk_Trim_093015.mov.
QString trimmedCopyPath(const QString& sourcePath, const QTime& now);

}  // namespace LosslessMediaTrimmer
