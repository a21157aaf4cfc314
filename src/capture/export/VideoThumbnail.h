#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace GifConverter {

// The quick preview's picture of a video: the frame at 0.1 s, turned upright
// and scaled down to fit into 480 × 320, one pixel per point. None when the
// file cannot be read or has no picture there. Runs on the thread pool and
// calls `completion` on the main thread.
void generateVideoThumbnail(const QString& videoPath, std::function<void(std::optional<QImage>)> completion);

}  // namespace GifConverter
