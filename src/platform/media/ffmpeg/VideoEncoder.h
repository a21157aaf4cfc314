#pragma once

#include "platform/media/MediaFileWriter.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"
#include "platform/media/ffmpeg/PacketSink.h"
#include "platform/media/ffmpeg/PictureConverter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The video track's encoder: libx264 or libx265 at a real-time preset,
// taking I420 pictures at the track's size, or BGRA pictures that it
// converts itself. Not thread-safe: one queue at a time uses it.
class VideoEncoder {
 public:
  // Times given to encode() and carried by the packets: 1/90000 s.
  static constexpr AVRational timeBase{1, 90'000};

  // Null, with the reason in `error`, when the encoder is missing or refuses
  // the settings.
  static std::unique_ptr<VideoEncoder> open(const VideoTrackSettings& settings, QString& error);
  // Whether open() could take the settings, as far as can be told without
  // opening the encoder: the encoder is there and the settings make sense.
  static bool accepts(const VideoTrackSettings& settings, QString& error);

  // Readies the encoder for pictures that come in real time: x264 and x265
  // make the frames they hold (their look-ahead, their frame threads, the
  // pictures referred to) only as the first pictures come, each one tens of
  // milliseconds of fresh memory to fault in. A recording's first second
  // would wait for that and lose pictures, at 60 fps in HEVC a dozen and
  // more, and several dozen on a busy machine. So flat pictures, timed
  // before any of the recording's, go through the stream first until the
  // encoder holds as many frames as it ever does, or until `goOn` says to
  // stop; their packets never leave the encoder, and the recording's first
  // picture is a key frame that leans on none of them. A stream the encoder
  // opens after a still picture is warmed up the same way. Returns 0 or an
  // FFmpeg error.
  int warmUp(const std::function<bool()>& goOn = {});

  // None once a still picture's fresh stream could not be opened; the
  // encoder then only fails.
  const AVCodecContext* context() const { return context_.get(); }
  bool isHevc() const { return settings_.codec == VideoTrackSettings::Codec::hevc; }
  // The sample entry the container should name: hvc1 for HEVC (players
  // such as QuickTime refuse the default hev1), else the container's choice.
  uint32_t codecTag() const;

  // `pts` is in timeBase; a forced key frame is an IDR picture. The encoder
  // sets the picture's time and type.
  int encode(AVFrame& picture, int64_t pts, const PacketSink& sink, bool forceKeyFrame = false);
  int encode(const PixelBuffer& picture, int64_t pts, const PacketSink& sink, bool forceKeyFrame = false);
  // `picture`, the last one encoded, still shows at `pts`: the screen stands
  // still. The encoder holds a second or so of frames for its look-ahead,
  // which a still screen would never push out, so the first call after an
  // encode() ends the encoder's stream with the picture as a key frame and
  // opens a fresh one for the pictures to come; later calls only write that
  // key frame's packet again. A still screen costs no encoding that way.
  int encodeStill(AVFrame& picture, int64_t pts, const PacketSink& sink);
  // `picture`, the last one encoded, shows until `pts`, where the recording
  // ends. Its last frame must be decoded at about the time it shows, so that
  // the track lasts to it: frames held back for reordering would give it the
  // decode time of a frame before it, seconds earlier after a still stretch.
  // So the stream held is drained first and the picture ends a fresh one.
  int encodeLast(AVFrame& picture, int64_t pts, const PacketSink& sink);
  // Drains the frames the encoder still holds; no encode() after it. The
  // last packet lasts long enough for the track to span its pictures.
  int flush(const PacketSink& sink);

 private:
  VideoEncoder(const VideoTrackSettings& settings, CodecContextPtr context, PacketPtr packet, int64_t frameDuration);
  int repeatStill(int64_t pts, const PacketSink& sink);
  // Drains the frames held (to `sink`, as they are) and opens a fresh stream.
  int restartStream(const PacketSink& sink);
  // Warms the current stream up with pictures timed before `before`, the
  // earliest time a picture to come may have, while `goOn` says so.
  int warmStream(int64_t before, const std::function<bool()>& goOn = {});
  int encodePicture(AVFrame& picture, const PacketSink& sink);
  PacketSink onTrack(const PacketSink& sink);

  const VideoTrackSettings settings_;
  CodecContextPtr context_;
  // For BGRA pictures: one frame, made at the first of them (a file writer
  // converts its own and never uses it).
  PictureConverter converter_;
  PacketPtr packet_;
  PacketPtr stillPacket_;    // the key frame of the still picture, once sealed
  bool stillSealed_ = false;  // nothing encoded since stillPacket_
  int picturesInStream_ = 0;  // given to the encoder's current stream
  // The warm-up's pictures are timed up to here; the next picture given is
  // a key frame.
  int64_t warmedUntil_ = AV_NOPTS_VALUE;
  bool keyFrameDue_ = false;
  int64_t lastDts_ = AV_NOPTS_VALUE;
  // Of the track so far: its first packet's times, and the latest end of a
  // picture given out.
  int64_t firstPts_ = AV_NOPTS_VALUE;
  int64_t firstDts_ = AV_NOPTS_VALUE;
  int64_t shownUntil_ = AV_NOPTS_VALUE;
  const int64_t frameDuration_;
};
