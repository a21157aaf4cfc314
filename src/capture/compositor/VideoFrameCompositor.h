#pragma once

#include "capture/compositor/WatermarkBadge.h"
#include "capture/engine/FrameProcessing.h"

#include <QImage>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// Draws the privacy shield, the window annotations, the webcam inset and the
// watermark into frames of its own pool. The shield card and the watermark
// are drawn once per key and reused; the lock guards only the pool and those
// caches, never a drawing.
class VideoFrameCompositor final : public FrameCompositing {
 public:
  PixelBufferRef processFrameIfNeeded(const PixelBufferRef& source, const CompositionOptions& options) override;

  // The whole shield picture for this size and these texts; null when it
  // cannot be drawn.
  QImage shieldCard(int width, int height, const QString& title, const QString& subtitle);
  std::optional<WatermarkBadge::Badge> watermark(int width, int height, const WatermarkConfig& config);

 private:
  template <class Value>
  struct Cached {
    QString key;
    std::optional<Value> value;
  };

  template <class Value>
  std::optional<Value> cached(const Cached<Value>& cache, const QString& key);
  template <class Value>
  void store(Cached<Value>& cache, const QString& key, const Value& value);

  PixelBufferRef takeOutputBuffer(int width, int height);
  void drawScreen(QImage& picture, const PixelBuffer& source, const CompositionOptions& options);
  void drawShield(QImage& picture, const CompositionOptions& options);

  std::mutex lock_;
  Cached<QImage> shieldCache_;
  Cached<WatermarkBadge::Badge> watermarkCache_;
  std::shared_ptr<PixelBufferPool> outputPool_;
};
