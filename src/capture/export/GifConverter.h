#pragma once

#include "capture/export/VideoThumbnail.h"
#include "core/AppError.h"
#include "core/MainQueue.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <variant>

// Turns the start of a video into a looping GIF beside it, and takes the
// quick preview's still picture of a video (VideoThumbnail.h). No state:
// every call stands alone.
namespace GifConverter {

inline const QString errorDomain = QStringLiteral("Brivora.GifConverter");
// The domain of errors met while reading the video: FFmpeg's code, and why
// in the interface language.
inline const QString readErrorDomain = QStringLiteral("FFmpeg");

struct Limits {
  double maxDurationSeconds = 25;  // at most this much of the video's start
  int fps = 10;                    // positive
  double maxWidth = 720;           // frames fit into a square of this side
};

using Result = std::variant<QString, AppError>;  // the GIF's path, or why not

// Samples the first seconds of the video at `fps` into `<base name>.gif` in
// the video's folder, or the first free `<base name>_(n).gif` when that name
// is taken: no file is ever replaced. Runs on the thread pool and calls
// `completion` on the main thread with the path really written. Errors: the
// reading error of the video (readErrorDomain); -1 when the GIF file cannot
// be created or given a free name; -2 when it cannot be finished, for
// instance when not one picture could be taken. A failed conversion leaves
// no file behind.
void convertVideoToGIF(const QString& videoPath, const Limits& limits, std::function<void(Result)> completion);

// The rules of a conversion, apart so that they can be checked without a video.
// Seconds of video converted: the limit or the whole video, at least 0.5 s;
// 0.5 s when the duration is unknown (NaN).
double clipSeconds(double maxDurationSeconds, double videoDurationSeconds);
// fps pictures a second, never fewer than two.
int64_t frameCount(double clipSeconds, int fps);
// When picture `index` is taken: index / fps, on a 1/600 s grid.
double frameTime(int64_t index, int fps);
// The GIF's first choice of name: the video's path with its last extension
// replaced by "gif".
QString gifPathBeside(const QString& videoPath);
// `picture` scaled down, never up, to fit into `box`, keeping its shape.
QSize fittedSize(QSize picture, QSizeF box);

// Both operations: `work` on the thread pool, its result handed to
// `completion` on the main thread.
template <typename R>
void runOnPool(std::function<R()> work, std::function<void(R)> completion) {
  QThreadPool::globalInstance()->start([work = std::move(work), completion = std::move(completion)] {
    MainQueue::post([result = work(), completion]() mutable { completion(std::move(result)); });
  });
}

}  // namespace GifConverter
