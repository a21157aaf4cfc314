/*
 * Reads the best audio track of a recording as mono signed 16-bit samples at a chosen rate, one
 * stretch of time after another. open() finds the stream and its decoder. read() calls
 * decodeMore() until enough samples are held, and append() converts each frame with a resampler
 * built from the first frame's format. Held samples are indexed on a timeline that counts from the
 * file's earliest start, so sound that starts late gets leading silence and sound that starts
 * early gets negative indices. Each read drops everything before the end of its stretch, so
 * stretches must come in increasing order.
 */
#include "platform/media/ffmpeg/FfmpegAudioTrackReader.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

std::variant<std::unique_ptr<AudioTrackReader>, AudioTrackReader::Failure> AudioTrackReader::open(const QString& path,
                                                                                                  int sampleRate) {
  int error = 0;
  InputFormatPtr format = openMediaFile(path, error);
  if (!format) return Failure{Problem::unreadable, error, ffmpegErrorText(error)};
  const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  // The negative result of av_find_best_stream becomes the failure's code.
  if (index < 0) return Failure{Problem::noAudioTrack, index, ffmpegErrorText(index)};
  AVStream* stream = format->streams[index];
  CodecContextPtr codec = openStreamDecoder(stream);
  if (!codec) return Failure{Problem::noDecoder, AVERROR_DECODER_NOT_FOUND, ffmpegErrorText(AVERROR_DECODER_NOT_FOUND)};
  return std::make_unique<FfmpegAudioTrackReader>(std::move(format), stream, std::move(codec), sampleRate);
}

FfmpegAudioTrackReader::FfmpegAudioTrackReader(InputFormatPtr format, AVStream* stream, CodecContextPtr codec, int sampleRate)
    : format_(std::move(format)),
      stream_(stream),
      codec_(std::move(codec)),
      packet_(av_packet_alloc()),
      frame_(av_frame_alloc()),
      sampleRate_(sampleRate) {
  // Media time counts from the earliest start of any track, so that words
  // line up with the picture even when the sound starts later.
  if (format_->start_time != AV_NOPTS_VALUE) {
    // The format's start time is in AV_TIME_BASE units: 1400000 gives an origin of 1.4 s.
    origin_ = static_cast<double>(format_->start_time) / AV_TIME_BASE;
  } else if (stream_->start_time != AV_NOPTS_VALUE) {
    origin_ = static_cast<double>(stream_->start_time) * av_q2d(stream_->time_base);
  }
}

FfmpegAudioTrackReader::~FfmpegAudioTrackReader() { swr_free(&resampler_); }

double FfmpegAudioTrackReader::durationSeconds() const { return ::durationSeconds(format_.get()); }

std::optional<std::vector<int16_t>> FfmpegAudioTrackReader::read(double startSeconds, double endSeconds) {
  // For example, 1.5 s to 2.0 s at 16000 Hz gives samples 24000 up to, but not including, 32000.
  const int64_t first = std::llround(startSeconds * sampleRate_);
  const int64_t last = std::llround(endSeconds * sampleRate_);  // exclusive
  // Decoding stops once the held samples reach `last` or the input runs out; a failure while
  // decoding gives nullopt.
  while (!finished_ && decodedEnd() < last) {
    if (!decodeMore()) return std::nullopt;
  }
  // Clamping keeps the stretch within the held samples. With 24000 to 29000 held and the input
  // finished, a request for 28000 to 32000 gives only the 1000 samples from 28000 to 29000.
  // Indices below zero are skipped the same way.
  const int64_t from = std::clamp(first, heldStart_, decodedEnd());
  const int64_t to = std::clamp(last, from, decodedEnd());
  std::vector<int16_t> samples(held_.begin() + (from - heldStart_), held_.begin() + (to - heldStart_));
  // What comes after the stretch stays for the next one.
  held_.erase(held_.begin(), held_.begin() + (to - heldStart_));
  heldStart_ = to;
  return samples;
}

// Each call adds at most one decoded frame, or drains the resampler at the end of the stream.
bool FfmpegAudioTrackReader::decodeMore() {
  while (true) {
    const int received = avcodec_receive_frame(codec_.get(), frame_.get());
    if (received == 0) {
      const bool appended = append(frame_.get());
      av_frame_unref(frame_.get());
      return appended;
    }
    if (received == AVERROR_EOF) {
      finished_ = true;
      return drainResampler();
    }
    // EAGAIN means the decoder needs another packet; any other error ends reading.
    if (received != AVERROR(EAGAIN)) return false;
    // Once the decoder has been drained, it cannot ask for more packets.
    if (decoderDrained_) return false;
    const int read = av_read_frame(format_.get(), packet_.get());
    if (read == AVERROR_EOF) {
      decoderDrained_ = true;
      // After this null packet, receive hands out the remaining frames and then reports
      // AVERROR_EOF.
      avcodec_send_packet(codec_.get(), nullptr);  // hands out the frames the decoder still holds
      continue;
    }
    if (read < 0) return false;
    // A damaged packet is skipped; the decoder picks up at the next one.
    if (packet_->stream_index == stream_->index) avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
  }
}

bool FfmpegAudioTrackReader::append(const AVFrame* frame) {
  // The resampler is set up once, from the first frame's layout, format and rate.
  if (!resampler_) {
    AVChannelLayout input{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      // A layout with no known order is given the default layout for its channel count.
      av_channel_layout_default(&input, frame->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&input, &frame->ch_layout) < 0) {
      return false;
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;  // not const: FFmpeg 5.1 asks for a mutable one
    const int made = swr_alloc_set_opts2(&resampler_, &mono, AV_SAMPLE_FMT_S16, sampleRate_, &input,
                                         static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    if (made < 0 || swr_init(resampler_) < 0) return false;
  }
  if (!started_) {
    started_ = true;
    // The sound may start after the recording does: silence until then.
    // Sound before the start is cut away as it is read. From here on the
    // sound is taken as continuous, as recordings write it.
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
      // A frame at 0.5 s with an origin of 0.2 s at 16000 Hz gives 4800 samples of silence. A
      // negative lead instead moves heldStart_ below zero.
      const double lead = static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream_->time_base) - origin_;
      const int64_t leadSamples = std::llround(lead * sampleRate_);
      if (leadSamples > 0) {
        held_.assign(leadSamples, 0);
      } else {
        heldStart_ = leadSamples;
      }
    }
  }
  // This is an upper bound that includes samples buffered in the resampler. The vector is grown by
  // this much and then shrunk to what was actually converted.
  const int room = swr_get_out_samples(resampler_, frame->nb_samples);
  if (room < 0) return false;
  const size_t before = held_.size();
  held_.resize(before + room);
  // The int16 storage is handed to swr_convert as the single packed mono plane.
  auto* out = reinterpret_cast<uint8_t*>(held_.data() + before);
  const int converted =
      swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  held_.resize(before + std::max(converted, 0));
  return converted >= 0;
}

bool FfmpegAudioTrackReader::drainResampler() {
  if (!resampler_) return true;
  // With no input, this counts the samples the resampler still holds: zero means there is nothing
  // to drain.
  const int room = swr_get_out_samples(resampler_, 0);
  if (room <= 0) return room == 0;
  const size_t before = held_.size();
  held_.resize(before + room);
  auto* out = reinterpret_cast<uint8_t*>(held_.data() + before);
  const int converted = swr_convert(resampler_, &out, room, nullptr, 0);
  held_.resize(before + std::max(converted, 0));
  return converted >= 0;
}
