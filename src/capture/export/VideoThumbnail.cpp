/*
 * Opens the video on a pool thread, takes the frame nearest to 0.1 s scaled down to fit 480 × 320,
 * and hands it, or none, to the completion on the main thread through runOnPool.
 */
#include "capture/export/VideoThumbnail.h"

#include "capture/export/GifConverter.h"
#include "platform/media/VideoFrameReader.h"

#include <limits>

namespace GifConverter {
namespace {

constexpr double thumbnailTime = 0.1;
const QSizeF thumbnailBox(480, 320);

std::optional<QImage> takeThumbnail(const QString& videoPath) {
  auto opened = VideoFrameReader::open(videoPath);
  auto* reader = std::get_if<std::unique_ptr<VideoFrameReader>>(&opened);
  // An unreadable file gives no thumbnail; the reader's failure details are dropped here.
  if (!reader) return std::nullopt;
  // No tolerance limit, as an image generator's default: the frame nearest to the time.
  return (*reader)->frameAt(thumbnailTime, std::numeric_limits<double>::infinity(),
                            fittedSize((*reader)->uprightSize(), thumbnailBox));
}

}  // namespace

void generateVideoThumbnail(const QString& videoPath, std::function<void(std::optional<QImage>)> completion) {
  runOnPool<std::optional<QImage>>([videoPath] { return takeThumbnail(videoPath); }, std::move(completion));
}

}  // namespace GifConverter
