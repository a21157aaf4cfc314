#include "platform/media/ffmpeg/PictureConverter.h"

#include <libyuv/convert_from_argb.h>
#include <libyuv/scale.h>

namespace {

// What libyuv's ARGBToI420 produces: BT.601 matrix, limited range. The
// pixels themselves are sRGB, whose primaries are BT.709's. An encoder's
// context and a frame name these alike.
template <typename Described>
void describeI420Colours(Described& described) {
  described.color_range = AVCOL_RANGE_MPEG;
  described.colorspace = AVCOL_SPC_SMPTE170M;
  described.color_primaries = AVCOL_PRI_BT709;
  described.color_trc = AVCOL_TRC_BT709;
}

}  // namespace

void PictureConverter::describeColours(AVCodecContext& track) { describeI420Colours(track); }

PictureConverter::PictureConverter(int width, int height, size_t maximumFrames, size_t preparedFrames)
    : width_(width), height_(height) {
  frames_ = RecyclingPool<AVFrame, FrameDeleter>::create(maximumFrames, [width, height]() -> FramePtr {
    FramePtr frame(av_frame_alloc());
    if (!frame) return nullptr;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    describeI420Colours(*frame);
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    return frame;
  });
  // Touched now, while the recording is set up: a fresh frame's first
  // conversion costs tens of milliseconds of page faults, and the first
  // second of a recording would lose frames to them.
  frames_->prepare(preparedFrames, [](AVFrame& frame) { fillPlanes(frame, 0); });
}

EncoderPicture PictureConverter::convert(const PixelBuffer& picture) {
  EncoderPicture frame = frames_->take();
  // The encoders copy what they take, so a recycled frame is ours again;
  // should one keep a reference after all, it gets a buffer of its own.
  if (!frame || av_frame_make_writable(frame.get()) < 0) return nullptr;
  if (picture.width() == width_ && picture.height() == height_) {
    libyuv::ARGBToI420(picture.data(), picture.bytesPerRow(), frame->data[0], frame->linesize[0], frame->data[1],
                       frame->linesize[1], frame->data[2], frame->linesize[2], picture.width(), picture.height());
  } else {
    convertScaled(picture, *frame);
  }
  frame->pict_type = AV_PICTURE_TYPE_NONE;
  return frame;
}

// Converted first and scaled after: the planes of I420 hold less than half
// the bytes of BGRA, so scaling them costs less.
void PictureConverter::convertScaled(const PixelBuffer& picture, AVFrame& frame) {
  const int width = picture.width();
  const int height = picture.height();
  const int chromaWidth = (width + 1) / 2;
  const int chromaHeight = (height + 1) / 2;
  const size_t lumaBytes = static_cast<size_t>(width) * height;
  const size_t chromaBytes = static_cast<size_t>(chromaWidth) * chromaHeight;
  unscaled_.resize(lumaBytes + 2 * chromaBytes);
  uint8_t* y = unscaled_.data();
  uint8_t* u = y + lumaBytes;
  uint8_t* v = u + chromaBytes;
  libyuv::ARGBToI420(picture.data(), picture.bytesPerRow(), y, width, u, chromaWidth, v, chromaWidth, width, height);
  libyuv::I420Scale(y, width, u, chromaWidth, v, chromaWidth, width, height, frame.data[0], frame.linesize[0],
                    frame.data[1], frame.linesize[1], frame.data[2], frame.linesize[2], width_, height_,
                    libyuv::kFilterBox);
}
