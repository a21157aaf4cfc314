#include "capture/compositor/VideoFrameCompositor.h"

#include "capture/compositor/ShieldCard.h"
#include "capture/compositor/WebcamInset.h"

#include <QPainter>

#include <cstring>

namespace {

// Below this size nothing is drawn: a frame is passed on as it came, or not
// at all under the shield.
constexpr int smallestComposedSide = 64;
// Well above four: room for the frames that the file writer and the live
// encoder may still hold, so that a composed frame is seldom refused.
// Buffers are only made when they are needed.
constexpr size_t outputPoolBuffers = 16;

bool needsDrawing(const CompositionOptions& options) {
  return options.isPrivacyShieldOn || options.webcamImage || options.windowAnnotationImage ||
         WatermarkBadge::isPresent(options.watermarkConfig);
}

// The buffer seen as an opaque picture: screens have no transparency, and
// whatever the capture left in the alpha byte is ignored.
QImage pictureOf(PixelBuffer& buffer) {
  return QImage(buffer.data(), buffer.width(), buffer.height(), buffer.bytesPerRow(), QImage::Format_RGB32);
}

void copyRows(const uchar* from, qsizetype fromBytesPerRow, QImage& to) {
  const size_t rowBytes = static_cast<size_t>(to.width()) * 4;
  for (int y = 0; y < to.height(); ++y) std::memcpy(to.scanLine(y), from + y * fromBytesPerRow, rowBytes);
}

}  // namespace

PixelBufferRef VideoFrameCompositor::processFrameIfNeeded(const PixelBufferRef& source,
                                                          const CompositionOptions& options) {
  if (!source || !needsDrawing(options)) return source;
  const int width = source->width();
  const int height = source->height();
  if (width < smallestComposedSide || height < smallestComposedSide) {
    // The shield must cover everything, or the frame must not go out.
    return options.isPrivacyShieldOn ? nullptr : source;
  }
  PixelBufferRef output = takeOutputBuffer(width, height);
  if (!output) return nullptr;

  QImage picture = pictureOf(*output);
  if (options.isPrivacyShieldOn) {
    drawShield(picture, options);
  } else {
    drawScreen(picture, *source, options);
  }
  if (WatermarkBadge::isPresent(options.watermarkConfig)) {
    if (const auto badge = watermark(width, height, options.watermarkConfig)) {
      QPainter painter(&picture);
      painter.drawImage(badge->position, badge->image);
    }
  }
  return output;
}

QImage VideoFrameCompositor::shieldCard(int width, int height, const QString& title, const QString& subtitle) {
  const QString key = ShieldCard::cacheKey(width, height, title, subtitle);
  if (auto card = cached(shieldCache_, key)) return *card;
  QImage card = ShieldCard::render(width, height, title, subtitle);
  if (!card.isNull()) store(shieldCache_, key, card);
  return card;
}

std::optional<WatermarkBadge::Badge> VideoFrameCompositor::watermark(int width, int height,
                                                                     const WatermarkConfig& config) {
  const QString key = WatermarkBadge::cacheKey(width, height, config);
  if (auto badge = cached(watermarkCache_, key)) return badge;
  auto badge = WatermarkBadge::render(width, height, config);
  if (badge) store(watermarkCache_, key, *badge);
  return badge;
}

template <class Value>
std::optional<Value> VideoFrameCompositor::cached(const Cached<Value>& cache, const QString& key) {
  std::lock_guard guard(lock_);
  return cache.key == key ? cache.value : std::nullopt;
}

template <class Value>
void VideoFrameCompositor::store(Cached<Value>& cache, const QString& key, const Value& value) {
  std::lock_guard guard(lock_);
  cache.key = key;
  cache.value = value;
}

PixelBufferRef VideoFrameCompositor::takeOutputBuffer(int width, int height) {
  std::shared_ptr<PixelBufferPool> pool;
  {
    std::lock_guard guard(lock_);
    if (!outputPool_ || outputPool_->width() != width || outputPool_->height() != height) {
      outputPool_ = PixelBufferPool::create(width, height, outputPoolBuffers);
    }
    pool = outputPool_;
  }
  return pool->take();
}

// The captured screen with the window annotations and the webcam inset.
void VideoFrameCompositor::drawScreen(QImage& picture, const PixelBuffer& source, const CompositionOptions& options) {
  copyRows(source.data(), source.bytesPerRow(), picture);
  if (const auto& annotation = options.windowAnnotationImage) {
    QPainter painter(&picture);
    // Pixel for pixel from the frame's top left, where the window's
    // coordinates begin.
    painter.drawImage(QPointF(0, 0), *annotation);
  }
  if (options.webcamImage) {
    WebcamInset::draw(picture, *options.webcamImage, options.webcamCorner, options.webcamSizeFraction);
  }
}

// The shield card instead of the screen; nothing of the screen shows.
void VideoFrameCompositor::drawShield(QImage& picture, const CompositionOptions& options) {
  const QImage card = shieldCard(picture.width(), picture.height(), options.shieldTitle, options.shieldSubtitle);
  if (card.isNull()) {
    picture.fill(ShieldCard::plainColor());
    return;
  }
  copyRows(card.constBits(), card.bytesPerLine(), picture);
}
