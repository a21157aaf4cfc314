/*
 * Wraps FFmpeg's AAC encoder. Signed 16-bit interleaved input is turned into planar float and
 * queued in an audio FIFO, then cut into chunks of the encoder's frame size, each stamped with a
 * running sample count. `open` checks the codec and the settings, opens the context, and allocates
 * the reusable frame and FIFO. `encode` and `encodeSilence` feed the FIFO and encode only whole
 * frames. `flush` encodes what is left as one short frame and then calls `encodeFrame` with no
 * frame; packets reach the caller's sink through `encodeFrame`.
 */
#include "platform/media/ffmpeg/AudioEncoder.h"

#include <algorithm>

namespace {

// A codec that lists no rates accepts any rate; otherwise the list ends with 0.
bool takesSampleRate(const AVCodec* codec, int sampleRate) {
  if (!codec->supported_samplerates) return true;
  for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
    if (*rate == sampleRate) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<AudioEncoder> AudioEncoder::open(const AudioTrackSettings& settings, QString& error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!codec) {
    error = QStringLiteral("The AAC encoder is not available");
    return nullptr;
  }
  // Only mono or stereo is accepted, because the plane-pointer arrays in `encode` and
  // `encodeSilence` have two entries.
  if (settings.channels < 1 || settings.channels > 2 || settings.bitRate <= 0 ||
      !takesSampleRate(codec, settings.sampleRate)) {
    error = QStringLiteral("AAC does not take %1 channels at %2 Hz and %3 bit/s")
                .arg(settings.channels)
                .arg(settings.sampleRate)
                .arg(settings.bitRate);
    return nullptr;
  }
  CodecContextPtr context(avcodec_alloc_context3(codec));
  // Planar float matches the per-channel float planes that `encode` builds.
  context->sample_fmt = AV_SAMPLE_FMT_FLTP;
  context->sample_rate = settings.sampleRate;
  av_channel_layout_default(&context->ch_layout, settings.channels);
  context->bit_rate = settings.bitRate;
  // One tick per sample, so pts counts samples: chunks of 1024 get pts 0, 1024, 2048.
  context->time_base = {1, settings.sampleRate};
  // The codec's setup goes into extradata for the container header instead of into each packet.
  context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(context.get(), codec, nullptr); opened < 0) {
    error = QStringLiteral("The AAC encoder refused the settings: %1").arg(ffmpegErrorText(opened));
    return nullptr;
  }

  FramePtr frame(av_frame_alloc());
  frame->format = context->sample_fmt;
  frame->sample_rate = context->sample_rate;
  frame->nb_samples = context->frame_size;
  av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
  // Room for two frames at the start; FFmpeg's FIFO grows when a write needs more.
  AudioFifoPtr fifo(av_audio_fifo_alloc(context->sample_fmt, settings.channels, context->frame_size * 2));
  if (!fifo || av_frame_get_buffer(frame.get(), 0) < 0) {
    error = QStringLiteral("No memory for audio frames");
    return nullptr;
  }
  return std::unique_ptr<AudioEncoder>(new AudioEncoder(std::move(context), std::move(frame), std::move(fifo)));
}

AudioEncoder::AudioEncoder(CodecContextPtr context, FramePtr frame, AudioFifoPtr fifo)
    : context_(std::move(context)),
      frame_(std::move(frame)),
      packet_(av_packet_alloc()),
      fifo_(std::move(fifo)),
      planes_(context_->ch_layout.nb_channels) {}

int AudioEncoder::encode(const int16_t* interleaved, int frames, const PacketSink& sink) {
  const int count = channels();
  void* planePointers[2] = {};
  for (int channel = 0; channel < count; ++channel) {
    std::vector<float>& plane = planes_[channel];
    plane.resize(frames);
    // Scaling by 32768 maps -32768 to -1.0 and 16384 to 0.5.
    for (int i = 0; i < frames; ++i) plane[i] = interleaved[i * count + channel] / 32768.0f;
    planePointers[channel] = plane.data();
  }
  // Samples that do not fill a whole frame stay in the FIFO until the next call or the flush.
  const int written = av_audio_fifo_write(fifo_.get(), planePointers, frames);
  if (written < 0) return written;
  return encodeWholeFrames(sink);
}

int AudioEncoder::encodeSilence(int64_t frames, const PacketSink& sink) {
  // In encoder-sized steps, so a long gap never sits in memory at once.
  while (frames > 0) {
    // A gap of 2500 frames with a frame size of 1024 is written as 1024, 1024 and then 452.
    const int step = static_cast<int>(std::min<int64_t>(frames, context_->frame_size));
    void* planePointers[2] = {};
    for (int channel = 0; channel < channels(); ++channel) {
      planes_[channel].assign(step, 0.0f);
      planePointers[channel] = planes_[channel].data();
    }
    if (const int written = av_audio_fifo_write(fifo_.get(), planePointers, step); written < 0) return written;
    if (const int encoded = encodeWholeFrames(sink); encoded < 0) return encoded;
    frames -= step;
  }
  return 0;
}

int AudioEncoder::flush(const PacketSink& sink) {
  // Only the flush encodes a frame shorter than the frame size.
  if (const int rest = av_audio_fifo_size(fifo_.get()); rest > 0) {
    if (const int encoded = encodeChunk(rest, sink); encoded < 0) return encoded;
  }
  return encodeFrame(context_.get(), nullptr, packet_.get(), sink);
}

int AudioEncoder::encodeWholeFrames(const PacketSink& sink) {
  // Stops with less than one frame in the FIFO.
  while (av_audio_fifo_size(fifo_.get()) >= context_->frame_size) {
    if (const int encoded = encodeChunk(context_->frame_size, sink); encoded < 0) return encoded;
  }
  return 0;
}

int AudioEncoder::encodeChunk(int frames, const PacketSink& sink) {
  // The encoder may still hold the frame's buffer from the last send, so it is made writable
  // before it is refilled.
  if (const int writable = av_frame_make_writable(frame_.get()); writable < 0) return writable;
  frame_->nb_samples = frames;
  const int read = av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame_->data), frames);
  if (read < 0) return read;
  // `nextPts_` adds up every sample sent, matching the 1/sampleRate time base.
  frame_->pts = nextPts_;
  nextPts_ += frames;
  return encodeFrame(context_.get(), frame_.get(), packet_.get(), sink);
}
