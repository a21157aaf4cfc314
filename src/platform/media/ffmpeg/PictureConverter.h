#pragma once

#include "platform/media/PixelBuffer.h"
#include "platform/media/RecyclingPool.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A picture as the video encoder takes it: I420 at the track's size.
using EncoderPicture = std::shared_ptr<AVFrame>;

// Turns BGRA pictures into the encoder's I420 frames, scaled to the track's
// size when they come in another. The frames are recycled, so that a
// caller may hold a few of them (a queue before the encoder) at a third of
// the memory the BGRA pictures take. One thread converts; any thread may
// let go of a frame.
class PictureConverter {
 public:
  // Frames of `width` × `height`. The first `preparedFrames` frames are
  // made and touched at once, so that converting into them costs no page
  // faults later.
  PictureConverter(int width, int height, size_t maximumFrames, size_t preparedFrames);

  // Tells an encoder how to read the pictures made here.
  static void describeColours(AVCodecContext& track);

  // From now on at most `maximum` frames; those above it go as they come back.
  void setMaximumFrames(size_t maximum) { frames_->setMaximum(maximum); }

  // None when all frames are in use or memory ran out.
  EncoderPicture convert(const PixelBuffer& picture);

 private:
  void convertScaled(const PixelBuffer& picture, AVFrame& frame);

  const int width_;
  const int height_;
  std::shared_ptr<RecyclingPool<AVFrame, FrameDeleter>> frames_;
  std::vector<uint8_t> unscaled_;  // I420 at a picture's own size, before scaling
};
