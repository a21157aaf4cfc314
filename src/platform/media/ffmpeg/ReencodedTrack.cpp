/*
 * Decodes one source track from its first key frame, keeps the frames that overlap the stretch,
 * and encodes them again into a new output stream. take and finish feed and drain the decoder
 * through receiveFrames, which hands each kept frame to the subclass's encode with its time
 * measured from the stretch's start; finish then calls flush to empty the encoder. ReencodedVideo
 * scales pictures to BGRA for the video encoder, and ReencodedAudio resamples sound to 16-bit
 * samples for the AAC encoder. The two factory functions open the decoder, derive encoder settings
 * from the source stream, add the output stream and build the track.
 */
#include "platform/media/ffmpeg/ReencodedTrack.h"

#include "platform/media/ffmpeg/AudioEncoder.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/ffmpeg/VideoEncoder.h"

extern "C" {
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

ReencodedTrack::ReencodedTrack(CodecContextPtr decoder, TrackStretch stretch)
    : decoder_(std::move(decoder)), stretch_(stretch) {}

ReencodedTrack::~ReencodedTrack() = default;

int ReencodedTrack::take(AVPacket* packet) {
  // complete_ is set in receiveFrames; after that no packet is decoded at all.
  if (complete_) return 0;
  // Packets before the first key frame cannot be decoded on their own, so they are dropped.
  if (!keyFrameSeen_ && !(packet->flags & AV_PKT_FLAG_KEY)) return 0;
  keyFrameSeen_ = true;
  // A damaged packet is passed over; the decoder picks up at the next one.
  if (const int sent = avcodec_send_packet(decoder_.get(), packet); sent < 0 && sent != AVERROR_INVALIDDATA) {
    return sent;
  }
  // EAGAIN from the decoder only means it wants more input, so this returns 0 for it.
  return receiveFrames();
}

int ReencodedTrack::finish() {
  // A completed track skips draining, because receiveFrames would encode none of the remaining
  // frames anyway.
  if (!complete_) {
    // A null packet starts draining; AVERROR_EOF means draining had already started, which is no
    // error.
    if (const int sent = avcodec_send_packet(decoder_.get(), nullptr); sent < 0 && sent != AVERROR_EOF) return sent;
    if (const int received = receiveFrames(); received < 0) return received;
  }
  // Runs whether or not the decoder was drained, so the encoder always gives out what it still
  // holds.
  return flush();
}

int ReencodedTrack::receiveFrames() {
  for (;;) {
    const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return 0;
    if (received < 0) return received;
    const int64_t time = frame_->best_effort_timestamp;
    int64_t length = frame_->pkt_duration;
    // Sound frames often carry no duration; it is derived from the sample count, e.g. 1024 samples
    // at 48000 Hz in a 1/48000 base give 1024 ticks.
    if (length <= 0 && frame_->nb_samples > 0 && frame_->sample_rate > 0) {
      length = av_rescale_q(frame_->nb_samples, {1, frame_->sample_rate}, decoder_->pkt_timebase);
    }
    int encoded = 0;
    // A frame without a time can be neither placed nor cut, so it is dropped, as is every frame
    // once the track is complete.
    if (time != AV_NOPTS_VALUE && !complete_) {
      if (time >= stretch_.end) {
        complete_ = true;
      } else if (time + std::max<int64_t>(length, 0) > stretch_.start) {
        encoded = encode(frame_.get(), time - stretch_.start);
      }
    }
    // Released before any error return, so frame_ is empty for the next receive.
    av_frame_unref(frame_.get());
    if (encoded < 0) return encoded;
  }
}

namespace {

AVStream* addEncodedStream(AVFormatContext* output, const AVCodecContext* encoder, uint32_t codecTag) {
  AVStream* stream = avformat_new_stream(output, nullptr);
  if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return nullptr;
  // The caller decides the tag: the video track passes the encoder's, the audio track 0, which
  // lets the muxer pick one.
  stream->codecpar->codec_tag = codecTag;
  stream->time_base = encoder->time_base;
  return stream;
}

// Pictures go through BGRA, what the recordings' encoder takes.
class ReencodedVideo : public ReencodedTrack {
 public:
  ReencodedVideo(CodecContextPtr decoder, TrackStretch stretch, std::unique_ptr<VideoEncoder> encoder,
                 AVFormatContext* output, int streamIndex)
      : ReencodedTrack(std::move(decoder), stretch),
        encoder_(std::move(encoder)),
        output_(output, streamIndex, VideoEncoder::timeBase, 0),
        picture_(encoder_->context()->width, encoder_->context()->height) {}
  ~ReencodedVideo() override { sws_freeContext(scaler_); }

 protected:
  int encode(const AVFrame* frame, int64_t time) override {
    // Reuses the scaler while frames keep their size and format, and rebuilds it when one arrives
    // with others.
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   picture_.width(), picture_.height(), AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr,
                                   nullptr, nullptr);
    if (!scaler_) return AVERROR(EINVAL);
    // BGRA is packed, so one plane and one stride carry the whole picture.
    uint8_t* planes[4] = {picture_.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {picture_.bytesPerRow(), 0, 0, 0};
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides);
    // Times stay relative to the stretch's start, so frames that began before it get negative
    // times.
    return encoder_->encode(picture_, av_rescale_q(time, decoder()->pkt_timebase, VideoEncoder::timeBase), sink_);
  }

  int flush() override { return encoder_->flush(sink_); }

 private:
  std::unique_ptr<VideoEncoder> encoder_;
  const TrackOutput output_;
  const PacketSink sink_ = [this](AVPacket* packet) { return output_.write(packet); };
  PixelBuffer picture_;
  SwsContext* scaler_ = nullptr;
};

// Sound goes through 16-bit samples, what the recordings' encoder takes,
// at the source's rate where AAC has it.
class ReencodedAudio : public ReencodedTrack {
 public:
  ReencodedAudio(CodecContextPtr decoder, TrackStretch stretch, std::unique_ptr<AudioEncoder> encoder,
                 SwrContext* resampler, AVFormatContext* output, int streamIndex)
      : ReencodedTrack(std::move(decoder), stretch),
        encoder_(std::move(encoder)),
        resampler_(resampler),
        output_(output, streamIndex, encoder_->context()->time_base, 0) {}
  ~ReencodedAudio() override { swr_free(&resampler_); }

 protected:
  int encode(const AVFrame* frame, int64_t time) override {
    // Only the first kept frame's time reaches the encoder, through startAt; later frames pass
    // just their samples.
    if (!started_) {
      encoder_->startAt(av_rescale_q(time, decoder()->pkt_timebase, encoder_->context()->time_base));
      started_ = true;
    }
    // extended_data covers every plane, so planar and packed decoder formats both reach the
    // resampler.
    return convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  }

  int flush() override {
    // A null input drains the samples the resampler delays into the encoder before the encoder
    // itself is flushed.
    if (const int drained = convert(nullptr, 0); drained < 0) return drained;
    return encoder_->flush(sink_);
  }

 private:
  // Null input drains what the resampler holds.
  int convert(const uint8_t** input, int frames) {
    // Counts the buffered samples as well as the new ones: 1024 samples at 44100 Hz into 48000 Hz
    // give about 1115 plus what is held.
    const int capacity = swr_get_out_samples(resampler_, frames);
    if (capacity < 0) return capacity;
    if (capacity == 0) return 0;
    // Packed S16 interleaves the channels, so the buffer needs capacity times the channel count.
    samples_.resize(static_cast<size_t>(capacity) * encoder_->channels());
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples_.data())};
    const int converted = swr_convert(resampler_, out, capacity, input, frames);
    // Zero samples out, as while the resampler fills its delay, encodes nothing and is no error.
    if (converted <= 0) return converted;
    return encoder_->encode(samples_.data(), converted, sink_);
  }

  std::unique_ptr<AudioEncoder> encoder_;
  SwrContext* resampler_;
  const TrackOutput output_;
  const PacketSink sink_ = [this](AVPacket* packet) { return output_.write(packet); };
  std::vector<int16_t> samples_;
  bool started_ = false;
};

int framesPerSecond(const AVStream* source) {
  // With no usable rate the guess is 30; a known rate is rounded and clamped to 1 through 240, so
  // 29.97 gives 30.
  const AVRational rate = source->avg_frame_rate.num > 0 ? source->avg_frame_rate : source->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return 30;
  return std::clamp(static_cast<int>(std::lround(av_q2d(rate))), 1, 240);
}

int aacSampleRate(int wanted) {
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  // The source's rate is kept only when the AAC encoder lists it; with no list or no encoder, or
  // an unlisted rate, it is 48000.
  for (const int* rate = aac ? aac->supported_samplerates : nullptr; rate && *rate; ++rate) {
    if (*rate == wanted) return wanted;
  }
  return 48'000;
}

}  // namespace

std::unique_ptr<ReencodedTrack> reencodedVideoTrack(const AVStream* source, TrackStretch stretch,
                                                    AVFormatContext* output, QString& error) {
  CodecContextPtr decoder = openStreamDecoder(source);
  if (!decoder) {
    error = QStringLiteral("FFmpeg cannot decode the video track");
    return nullptr;
  }
  VideoTrackSettings settings;
  settings.codec = VideoTrackSettings::Codec::h264;
  // The encoder takes even sizes only.
  settings.width = std::max(2, source->codecpar->width & ~1);
  settings.height = std::max(2, source->codecpar->height & ~1);
  settings.expectedFrameRate = framesPerSecond(source);
  // A key frame at least every two seconds. Below, the bit rate is the source's or, if higher, a
  // fifth of a bit per pixel: 1920×1080 at 30 gives 12,441,600 bit/s.
  settings.maxKeyFrameInterval = settings.expectedFrameRate * 2;
  // A fifth of a bit per pixel keeps detail at the encoder's fast preset.
  settings.averageBitRate = std::max<int64_t>(
      source->codecpar->bit_rate, int64_t{settings.width} * settings.height * settings.expectedFrameRate / 5);
  settings.highProfile = true;
  std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(settings, error);
  if (!encoder) return nullptr;
  const AVStream* stream = addEncodedStream(output, encoder->context(), encoder->codecTag());
  if (!stream) {
    error = QStringLiteral("FFmpeg cannot add the video track");
    return nullptr;
  }
  return std::make_unique<ReencodedVideo>(std::move(decoder), stretch, std::move(encoder), output, stream->index);
}

std::unique_ptr<ReencodedTrack> reencodedAudioTrack(const AVStream* source, TrackStretch stretch,
                                                    AVFormatContext* output, QString& error) {
  CodecContextPtr decoder = openStreamDecoder(source);
  if (!decoder) {
    error = QStringLiteral("FFmpeg cannot decode the audio track");
    return nullptr;
  }
  AudioTrackSettings settings;
  settings.sampleRate = aacSampleRate(decoder->sample_rate);
  // At most stereo, so a 5.1 source is mixed down to two channels by the resampler; 96 kbit/s per
  // channel.
  settings.channels = std::clamp(decoder->ch_layout.nb_channels, 1, 2);
  settings.bitRate = settings.channels * 96'000;
  std::unique_ptr<AudioEncoder> encoder = AudioEncoder::open(settings, error);
  if (!encoder) return nullptr;

  AVChannelLayout from{};
  // A layout of unknown order gets the default layout for its channel count, so the resampler can
  // map the channels.
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&from, decoder->ch_layout.nb_channels);
  } else {
    av_channel_layout_copy(&from, &decoder->ch_layout);
  }
  AVChannelLayout to{};
  av_channel_layout_copy(&to, &encoder->context()->ch_layout);
  SwrContext* resampler = nullptr;
  const int configured = swr_alloc_set_opts2(&resampler, &to, AV_SAMPLE_FMT_S16, settings.sampleRate, &from,
                                             decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
  // The local layouts are freed on every path, after the resampler has been configured from them.
  av_channel_layout_uninit(&from);
  av_channel_layout_uninit(&to);
  if (configured < 0 || swr_init(resampler) < 0) {
    // Freed here on failure; on success ReencodedAudio owns the resampler and frees it in its
    // destructor.
    swr_free(&resampler);
    error = QStringLiteral("FFmpeg cannot convert the sound for the AAC encoder");
    return nullptr;
  }
  const AVStream* stream = addEncodedStream(output, encoder->context(), 0);
  if (!stream) {
    swr_free(&resampler);
    error = QStringLiteral("FFmpeg cannot add the audio track");
    return nullptr;
  }
  return std::make_unique<ReencodedAudio>(std::move(decoder), stretch, std::move(encoder), resampler, output,
                                          stream->index);
}
