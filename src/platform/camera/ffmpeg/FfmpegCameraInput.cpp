/*
 * Opens an FFmpeg input device, picks its best video stream and decodes it. read() feeds packets
 * through the decoder, and convert() turns each decoded frame into a new BGRA QImage through a
 * cached swscale context.
 */
#include "platform/camera/ffmpeg/FfmpegCameraInput.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace {

// Device formats must be registered before av_find_input_format can find them, and call_once does
// this a single time across threads.
void registerDevices() {
  static std::once_flag once;
  std::call_once(once, [] { avdevice_register_all(); });
}

}  // namespace

std::unique_ptr<FfmpegCameraInput> FfmpegCameraInput::open(const Source& source) {
  registerDevices();
  const AVInputFormat* format = av_find_input_format(source.format.c_str());
  if (!format) return nullptr;
  // On any early return below, the destructor frees whatever was allocated so far.
  std::unique_ptr<FfmpegCameraInput> input(new FfmpegCameraInput);
  input->format_ = avformat_alloc_context();
  if (!input->format_) return nullptr;
  // Makes av_read_frame answer EAGAIN instead of waiting, which read() reports as later.
  if (source.nonBlocking) input->format_->flags |= AVFMT_FLAG_NONBLOCK;
  AVDictionary* options = nullptr;
  for (const auto& [key, value] : source.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
  const int opened = avformat_open_input(&input->format_, source.url.c_str(), format, &options);
  av_dict_free(&options);
  // A failed open frees the context and clears the pointer.
  if (opened < 0) return nullptr;

  // The chosen stream's index; read() drops packets of every other stream.
  input->stream_ = av_find_best_stream(input->format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (input->stream_ < 0) return nullptr;
  const AVCodecParameters* parameters = input->format_->streams[input->stream_]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) return nullptr;
  input->decoder_.reset(avcodec_alloc_context3(codec));
  if (!input->decoder_ || avcodec_parameters_to_context(input->decoder_.get(), parameters) < 0 ||
      avcodec_open2(input->decoder_.get(), codec, nullptr) < 0) {
    return nullptr;
  }
  input->packet_.reset(av_packet_alloc());
  input->frame_.reset(av_frame_alloc());
  if (!input->packet_ || !input->frame_) return nullptr;
  return input;
}

FfmpegCameraInput::~FfmpegCameraInput() {
  sws_freeContext(scaler_);
  avformat_close_input(&format_);
}

FfmpegCameraInput::Read FfmpegCameraInput::read(QImage& picture) {
  for (;;) {
    // Pictures the decoder already holds are drained before another packet is read; EAGAIN means
    // it needs more input.
    const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
    if (received == 0) {
      const bool converted = convert(picture);
      av_frame_unref(frame_.get());
      if (converted) return Read::picture;
      // A frame that cannot be converted is dropped, and the next one is tried.
      continue;
    }
    if (received != AVERROR(EAGAIN)) return Read::ended;

    const int status = av_read_frame(format_, packet_.get());
    // No packet yet on a non-blocking device: the caller pauses and asks again.
    if (status == AVERROR(EAGAIN)) return Read::later;
    if (status < 0) return Read::ended;
    if (packet_->stream_index == stream_) {
      // A damaged picture is skipped; the next one may decode.
      avcodec_send_packet(decoder_.get(), packet_.get());
    }
    // Released each turn, whether it was sent or not, so the one packet is reused.
    av_packet_unref(packet_.get());
  }
}

bool FfmpegCameraInput::convert(QImage& picture) {
  const int width = frame_->width;
  const int height = frame_->height;
  const auto pixelFormat = static_cast<AVPixelFormat>(frame_->format);
  // The cached context is kept while the size and pixel format stay the same, and it is rebuilt
  // when they change.
  scaler_ = sws_getCachedContext(scaler_, width, height, pixelFormat, width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  // A new picture each time: the previous one may still be shown elsewhere.
  picture = QImage(width, height, QImage::Format_RGB32);
  if (picture.isNull()) return false;
  // One packed plane: BGRA bytes match RGB32's in-memory order on little-endian machines.
  uint8_t* const planes[] = {picture.bits()};
  const int strides[] = {static_cast<int>(picture.bytesPerLine())};
  // Succeeds only when all `height` rows were written.
  return sws_scale(scaler_, frame_->data, frame_->linesize, 0, height, planes, strides) == height;
}
