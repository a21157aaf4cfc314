#pragma once

#include "core/MediaTime.h"
#include "platform/media/AudioSampleBuffer.h"
#include "platform/media/PixelBuffer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Settings of the one video track.
struct VideoTrackSettings {
  enum class Codec { h264, hevc };
  Codec codec = Codec::h264;
  int width = 0;
  int height = 0;
  int64_t averageBitRate = 0;    // bits per second
  int expectedFrameRate = 30;
  int maxKeyFrameInterval = 60;  // frames
  bool highProfile = false;      // H.264 High profile, automatic level
  // For a live stream: no frame reordering and no look-ahead, so each
  // picture's packet comes out of encode() at once, and the parameter sets
  // go before every key frame instead of into a track header.
  bool lowLatency = false;

  bool operator==(const VideoTrackSettings&) const = default;
};

// Settings of the one audio track: AAC.
struct AudioTrackSettings {
  int sampleRate = 48'000;
  int channels = 2;
  int bitRate = 192'000;
};

// Writes one media file from real-time sources. Inputs are added before
// writing starts; the time origin is set by the first startSession. Appends
// never block: when an encoder falls behind, its input reports not ready and
// the caller drops the sample. Not thread-safe: one queue drives it, except
// the completion of finishWriting, which may come on another thread.
class MediaFileWriter {
 public:
  enum class Status { unknown, writing, completed, failed, cancelled };

  virtual ~MediaFileWriter() = default;

  // Movie fragments every `seconds`, so a killed process leaves a playable
  // file; the finished file is a normal seekable one all the same.
  virtual void setMovieFragmentInterval(double seconds) = 0;
  // False when the container or the encoder refuses the track.
  virtual bool addVideoInput(const VideoTrackSettings& settings) = 0;
  virtual bool addAudioInput(const AudioTrackSettings& settings) = 0;
  virtual bool startWriting() = 0;
  virtual void startSession(MediaTime sourceTime) = 0;

  virtual bool isVideoReadyForMoreData() const = 0;
  virtual bool appendVideo(const PixelBufferRef& frame, MediaTime pts) = 0;
  // The last appended picture still shows at `pts`: nothing changed on
  // screen. Cheap to call for every such tick; it writes the picture again
  // until the encoder has let it out, then now and then, so that a recording
  // killed during a still stretch keeps its picture to within a few seconds.
  // True when it wrote something.
  virtual bool appendUnchangedVideo(MediaTime pts) = 0;
  // The last appended picture shows until `pts`, where the recording ends:
  // the video track lasts to there. Taken also while the encoder is behind
  // (the video input not ready), since nothing comes after it. True when it
  // was taken.
  virtual bool appendLastPictureUntil(MediaTime pts) = 0;
  virtual bool isAudioReadyForMoreData() const = 0;
  // Signed 16-bit interleaved stereo at the track's rate.
  virtual bool appendAudio(const AudioSampleBuffer& buffer) = 0;

  virtual void markVideoFinished() = 0;
  virtual void markAudioFinished() = 0;
  virtual void finishWriting(std::function<void()> completion) = 0;
  virtual void cancelWriting() = 0;

  virtual Status status() const = 0;
  // The reason of a failed status, when known.
  virtual std::optional<QString> errorDescription() const = 0;
};

// The container comes from the file's extension: mp4, mov, m4v or m4a.
// Never replaces an existing file: creation then fails with a reason.
class MediaFileWriterFactory {
 public:
  virtual ~MediaFileWriterFactory() = default;
  virtual std::unique_ptr<MediaFileWriter> create(const QString& path, QString& error) = 0;
  // Makes ahead, while nothing records, what a video track of `settings`
  // takes to set up (the encoder, its pictures), so that the next writer
  // given a track of these settings starts at once; later calls replace it,
  // and none lets it go. Returns at once. A factory whose set-up is cheap
  // makes nothing ahead.
  virtual void prepareVideoTrack(const std::optional<VideoTrackSettings>& settings) { (void)settings; }
};
