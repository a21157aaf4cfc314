#pragma once

#include "core/SerialQueue.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/media/ReservedFile.h"
#include "platform/media/ffmpeg/AudioEncoder.h"
#include "platform/media/AudioTimeline.h"
#include "core/BoundedWorkQueue.h"
#include "platform/media/ffmpeg/MovieContainer.h"
#include "platform/media/ffmpeg/MovieMuxer.h"
#include "platform/media/ffmpeg/VideoEncoder.h"
#include "platform/media/ffmpeg/VideoTrackStock.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

// Writes MP4, QuickTime, M4V and M4A files with FFmpeg: H.264 (libx264) or
// HEVC (libx265) video and AAC audio.
//
// Threads: each track encodes on a queue of its own, which takes a bounded
// amount of work (8 frames of video, 2 s of audio) so appends never block;
// both hand their packets to the muxer, which interleaves them under a lock.
// The video encoder comes from the stock: made ahead, or opened there while
// the first pictures wait in the video queue (half a second of them at
// most); the file's streams and header are written once it is open, and the
// sound's queue waits for that.
// Pictures are converted to I420 on the appending thread, before their queue.
// Sound goes to its queue a few of the encoder's frames at a time, so that
// the queue is not woken for every short block.
// Finishing and cancelling run on a third queue, the writer's own, and the
// completion of finishWriting is called there.
//
// Crash safety: with a fragment interval the file at the path is written in
// movie fragments from the start, so a killed process leaves a file that
// plays up to its last fragment. Finishing remuxes it into a plain file that
// replaces it in one rename; should that fail, the complete fragmented file
// stays, and the recording still counts as completed. A packet that the
// container refuses fails the recording but not the file, which is finished
// the same way with what came before it.
class FfmpegMediaFileWriter final : public MediaFileWriter {
 public:
  // The converted pictures: those queued, the one being encoded, the last
  // one (kept for a still screen), and one on its way back from the encoder.
  static constexpr size_t convertedPictures = 8 + 3;
  // Those a steady recording cycles through: the one converted, one queued,
  // the one being encoded and the last one. The rest are made only when the
  // encoder falls behind.
  static constexpr size_t steadyPictures = 4;

  // The video track is taken from `stock`.
  FfmpegMediaFileWriter(std::unique_ptr<ReservedFile> file, MovieContainer container,
                        std::shared_ptr<VideoTrackStock> stock);
  // Cancels a recording still being written and waits for every thread.
  ~FfmpegMediaFileWriter() override;

  void setMovieFragmentInterval(double seconds) override { fragmentSeconds_ = seconds; }
  bool addVideoInput(const VideoTrackSettings& settings) override;
  bool addAudioInput(const AudioTrackSettings& settings) override;
  bool startWriting() override;
  void startSession(MediaTime sourceTime) override;

  bool isVideoReadyForMoreData() const override;
  bool appendVideo(const PixelBufferRef& frame, MediaTime pts) override;
  bool appendUnchangedVideo(MediaTime pts) override;
  bool appendLastPictureUntil(MediaTime pts) override;
  bool isAudioReadyForMoreData() const override;
  bool appendAudio(const AudioSampleBuffer& buffer) override;

  void markVideoFinished() override;
  void markAudioFinished() override;
  // The completion comes on the writer's own thread, once, also when the
  // writer had already failed or a cancel cut the finishing short. It must
  // not destroy the writer: no thread can wait for itself to end.
  void finishWriting(std::function<void()> completion) override;
  // Stops at once and waits until the file is closed; what was written so
  // far stays readable. A file that never took a sample goes again.
  void cancelWriting() override;

  Status status() const override;
  std::optional<QString> errorDescription() const override;

 private:
  bool isWriting() const { return status() == Status::writing; }
  bool isHevc() const;
  // Adds the streams and writes the header; the reason when it could not.
  std::optional<QString> startFile();
  void startFileOnceTheEncoderIsOpen();
  // Once the pictures that waited for the encoder to open have gone
  // through, the video queue and the pictures go back to their steady bounds.
  void narrowQueueOnceDrained();
  bool takesAudio(const AudioSampleBuffer& buffer) const;
  bool failStart(const QString& reason);
  // Ends a writing session as failed with `reason`; the first reason stays.
  void fail(const QString& reason);
  void settle(Status outcome);
  // A failed encoder step (`result` below zero) fails the file with `reason`.
  void checkEncoding(int result, QString (*reason)(int code));
  // `refused` names the track for a packet the container refuses.
  int writePacket(AVPacket* packet, int stream, AVRational timeBase, QString (*refused)());
  // How a picture goes to the encoder: as it is, as a still one that ends the
  // encoder's stream (VideoEncoder::encodeStill), or as the recording's last.
  enum class PictureRole { changed, still, last };
  // Hands a picture to the encoder's queue for the time `ticks`.
  bool queuePicture(const EncoderPicture& picture, int64_t ticks, PictureRole role);
  // Sound to be written back to back after its placement's silence.
  struct AudioBatch {
    AudioTimeline::Placement placement;
    std::vector<int16_t> samples;
  };
  // Hands the batch to the audio queue: uncounted (never refused) when
  // finishing, else only if the queue has room; false when refused.
  bool queueAudioBatch(bool finishing);
  void encodeAudio(const AudioBatch& batch);
  void drainEncoders();
  void finalize();
  void closeFile();

  const QString path_;
  // Kept from the first sample taken, or once finished; until then the
  // placeholder goes with a failed start or a cancel.
  std::unique_ptr<ReservedFile> file_;
  const MovieContainer container_;
  const std::shared_ptr<VideoTrackStock> stock_;
  double fragmentSeconds_ = 0;
  std::optional<VideoTrackSettings> videoSettings_;
  // Until the video queue's first task takes it, when none was ready.
  std::future<VideoTrackStock::Taken> openingTrack_;
  // Once the file's header is written, or could not be.
  std::promise<void> fileStart_;
  const std::shared_future<void> fileStarted_ = fileStart_.get_future().share();
  std::unique_ptr<VideoEncoder> video_;
  std::unique_ptr<AudioEncoder> audio_;
  std::unique_ptr<MovieMuxer> muxer_;
  PacketSink videoSink_;
  PacketSink audioSink_;

  // Used by the one queue that drives the writer.
  bool started_ = false;
  bool finishing_ = false;
  bool videoFinished_ = false;
  bool audioFinished_ = false;
  MediaTime sessionStart_;
  int64_t lastVideoPts_ = -1;
  int64_t lastChangedPts_ = -1;  // of the last picture that was not a repeat
  std::unique_ptr<PictureConverter> converter_;
  // The video queue's wider bounds, for the pictures that come while the
  // encoder opens, still hold; then set on the video queue alone.
  bool openingBounds_ = false;
  EncoderPicture lastPicture_;
  MediaTime lastAudioTime_;
  std::optional<AudioTimeline> audioTimeline_;
  std::optional<AudioBatch> audioBatch_;

  std::atomic<bool> stop_{false};       // cancelled or failed: queued work is skipped
  std::atomic<bool> abandoned_{false};  // cancelled or destroyed: finishing gives up
  // The latest picture time the video encoder has given out, set on its queue.
  std::atomic<int64_t> videoOutputUntil_{-1};
  mutable std::mutex statusMutex_;
  Status status_ = Status::unknown;
  std::optional<QString> error_;

  // Declared last, so their threads end before what they use goes.
  std::unique_ptr<BoundedWorkQueue> videoQueue_;
  std::unique_ptr<BoundedWorkQueue> audioQueue_;
  SerialQueue control_{"media.writer"};
};

class FfmpegMediaFileWriterFactory final : public MediaFileWriterFactory {
 public:
  explicit FfmpegMediaFileWriterFactory(std::shared_ptr<VideoTrackStock> stock = std::make_shared<VideoTrackStock>())
      : stock_(std::move(stock)) {}

  std::unique_ptr<MediaFileWriter> create(const QString& path, QString& error) override;
  void prepareVideoTrack(const std::optional<VideoTrackSettings>& settings) override { stock_->prepare(settings); }

 private:
  // Shared with the writers it made, which may outlive it.
  const std::shared_ptr<VideoTrackStock> stock_;
};
