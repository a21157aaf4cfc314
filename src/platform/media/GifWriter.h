#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Writes an animated GIF that loops for ever, every frame shown for the same
// time and all of them drawn with one palette made from the whole clip
// (libavfilter's palettegen and paletteuse, as the ffmpeg tool does it).
namespace GifWriter {

enum class Result { written, cannotCreate, cannotFinish };

// The picture for frame `index`, or none to leave that frame out. All
// pictures must have the size of the first one.
using FrameSource = std::function<std::optional<QImage>(int64_t index)>;

// Asks `frameAt` for the indices 0 to frameCount - 1 in order, twice: the
// palette must be complete before the first frame is written, and holding
// every picture until then would cost hundreds of megabytes. Creates the file
// before asking; cannotFinish, with the file removed again, when no picture
// came or encoding failed.
Result write(const QString& path, int64_t frameCount, double frameDelaySeconds, const FrameSource& frameAt);

}  // namespace GifWriter
