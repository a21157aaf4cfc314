#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

#include "platform/media/ffmpeg/EncoderMemory.h"
#include "platform/media/ffmpeg/MediaTexts.h"
#include "platform/media/ffmpeg/MovieRemuxer.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <chrono>


namespace {

constexpr int64_t videoQueueFrames = 8;
static_assert(FfmpegMediaFileWriter::convertedPictures == videoQueueFrames + 3);
// While the encoder opens, half a second of pictures may wait for it.
int64_t openingQueueFrames(const VideoTrackSettings& settings) {
  return std::max<int64_t>(videoQueueFrames, settings.expectedFrameRate / 2);
}
constexpr double audioQueueSeconds = 2.0;
// Sound waits until it fills this many of the encoder's frames (about 85 ms
// at 48 kHz) before its queue is woken; a killed recording loses it along
// with the rest of its last, unfinished fragment.
constexpr int audioBatchEncoderFrames = 4;
// Sound comes with times counted sample by sample from its capture, so a
// block that parts from the running count by more than time bases round
// to is a break the capture meant: samples it lost, or times written twice
// (silence written while the sound server said nothing, then its late
// sound). Closing the one up or writing the other again would put all the
// sound after it that much early or late against the picture.
constexpr double audioToleranceSeconds = 0.001;
// How often a still picture is written again. With the fragments cut every
// second, a killed recording keeps a still screen to within about three.
constexpr int64_t stillRepeatTicks = 2 * VideoEncoder::timeBase.den;

}  // namespace

FfmpegMediaFileWriter::FfmpegMediaFileWriter(std::unique_ptr<ReservedFile> file, MovieContainer container,
                                             std::shared_ptr<VideoTrackStock> stock)
    : path_(file->path()), file_(std::move(file)), container_(container), stock_(std::move(stock)) {}

FfmpegMediaFileWriter::~FfmpegMediaFileWriter() {
  cancelWriting();
  // A writer that failed on its own still has its file open.
  stop_ = true;
  abandoned_ = true;
  control_.sync([this] { closeFile(); });
  // The encoders and their pictures go now, drained, so that their memory
  // goes back to the system.
  lastPicture_.reset();
  converter_.reset();
  video_.reset();
  audio_.reset();
  returnFreedEncoderMemory();
}

bool FfmpegMediaFileWriter::addVideoInput(const VideoTrackSettings& settings) {
  if (status() != Status::unknown || videoSettings_) return false;
  const AVCodecID codec =
      settings.codec == VideoTrackSettings::Codec::hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
  if (!container_.takesVideo(codec)) {
    qWarning() << "media writer: refused a video track:" << path_ << "cannot hold it";
    return false;
  }
  QString error;
  if (!VideoEncoder::accepts(settings, error)) {
    qWarning() << "media writer: refused a video track:" << error;
    return false;
  }
  std::future<VideoTrackStock::Taken> track = stock_->take(settings);
  if (track.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    VideoTrackStock::Taken taken = track.get();
    if (!taken.track) {
      qWarning() << "media writer: refused a video track:" << taken.error;
      return false;
    }
    video_ = std::move(taken.track->encoder);
    converter_ = std::move(taken.track->converter);
  } else {
    openingTrack_ = std::move(track);
  }
  // Made as the pictures come, as many as may wait while the encoder opens.
  if (!converter_) {
    converter_ = std::make_unique<PictureConverter>(settings.width, settings.height,
                                                    openingQueueFrames(settings) + convertedPictures - videoQueueFrames,
                                                    0);
  }
  videoSettings_ = settings;
  return true;
}

bool FfmpegMediaFileWriter::addAudioInput(const AudioTrackSettings& settings) {
  if (status() != Status::unknown || audio_) return false;
  QString error;
  audio_ = AudioEncoder::open(settings, error);
  if (!audio_) {
    qWarning() << "media writer: refused an audio track:" << error;
    return false;
  }
  audioTimeline_.emplace(static_cast<int64_t>(audioToleranceSeconds * settings.sampleRate));
  return true;
}

bool FfmpegMediaFileWriter::startWriting() {
  if (status() != Status::unknown) return false;
  if (!videoSettings_ && !audio_) return failStart(MediaTexts::noTrack());
  QString error;
  muxer_ = MovieMuxer::create(path_, container_.muxerName(isHevc()), error);
  if (!muxer_) return failStart(error);
  const bool encoderOpening = openingTrack_.valid();
  openingBounds_ = encoderOpening;
  if (!encoderOpening) {
    if (const std::optional<QString> refused = startFile()) return failStart(*refused);
    fileStart_.set_value();
  }
  if (videoSettings_) {
    videoQueue_ = std::make_unique<BoundedWorkQueue>(
        "media.video-encode", encoderOpening ? openingQueueFrames(*videoSettings_) : videoQueueFrames);
  }
  if (audio_) {
    const auto samples = static_cast<int64_t>(audioQueueSeconds * audio_->context()->sample_rate);
    audioQueue_ = std::make_unique<BoundedWorkQueue>("media.audio-encode", samples);
  }
  started_ = true;
  settle(Status::writing);
  if (encoderOpening) videoQueue_->async([this] { startFileOnceTheEncoderIsOpen(); });
  return true;
}

bool FfmpegMediaFileWriter::isHevc() const {
  return videoSettings_ && videoSettings_->codec == VideoTrackSettings::Codec::hevc;
}

std::optional<QString> FfmpegMediaFileWriter::startFile() {
  if (video_) {
    const int stream = muxer_->addStream(video_->context(), video_->codecTag());
    if (stream < 0) return MediaTexts::containerRefusedVideo();
    videoSink_ = [this, stream](AVPacket* packet) {
      if (packet->pts != AV_NOPTS_VALUE && packet->pts > videoOutputUntil_.load()) videoOutputUntil_ = packet->pts;
      return writePacket(packet, stream, VideoEncoder::timeBase, MediaTexts::videoPacketRefused);
    };
  }
  if (audio_) {
    const int stream = muxer_->addStream(audio_->context(), 0);
    if (stream < 0) return MediaTexts::containerRefusedAudio();
    const AVRational timeBase = audio_->context()->time_base;
    audioSink_ = [this, stream, timeBase](AVPacket* packet) {
      return writePacket(packet, stream, timeBase, MediaTexts::audioPacketRefused);
    };
  }
  if (const int started = muxer_->start(fragmentSeconds_); started < 0) return MediaTexts::cannotWrite(path_, started);
  return std::nullopt;
}

// The first task of the video queue, while pictures wait behind it; the
// sound's queue waits for it too.
void FfmpegMediaFileWriter::startFileOnceTheEncoderIsOpen() {
  VideoTrackStock::Taken taken = openingTrack_.get();
  std::optional<QString> refused;
  if (taken.track) {
    video_ = std::move(taken.track->encoder);
    refused = startFile();
  } else {
    refused = MediaTexts::videoEncoderUnavailable(taken.error);
  }
  if (refused) fail(*refused);
  fileStart_.set_value();
}

void FfmpegMediaFileWriter::narrowQueueOnceDrained() {
  // The task that calls counts as pending until it returns.
  if (videoQueue_->pending() > videoQueueFrames) return;
  openingBounds_ = false;
  videoQueue_->setCapacity(videoQueueFrames);
  converter_->setMaximumFrames(convertedPictures);
}

bool FfmpegMediaFileWriter::failStart(const QString& reason) {
  muxer_.reset();
  file_.reset();  // nothing of the user's is in it yet
  std::lock_guard lock(statusMutex_);
  status_ = Status::failed;
  error_ = reason;
  return false;
}

void FfmpegMediaFileWriter::startSession(MediaTime sourceTime) {
  if (!sessionStart_.isValid()) sessionStart_ = sourceTime;
}

bool FfmpegMediaFileWriter::isVideoReadyForMoreData() const {
  return videoQueue_ && !videoFinished_ && isWriting() && videoQueue_->hasRoom();
}

bool FfmpegMediaFileWriter::appendVideo(const PixelBufferRef& frame, MediaTime pts) {
  if (!isVideoReadyForMoreData() || !sessionStart_.isValid() || !frame || !pts.isValid()) return false;
  if (frame->width() != videoSettings_->width || frame->height() != videoSettings_->height) return false;
  const int64_t ticks = (pts - sessionStart_).convertedTo(VideoEncoder::timeBase.den).value();
  if (ticks <= lastVideoPts_) return false;  // before the session, or not after the last frame
  // Converted here rather than on the encoder's queue: the queue then holds
  // I420 at a third of the size, and the screen's picture goes back to the
  // capture at once.
  EncoderPicture picture = converter_->convert(*frame);
  if (!picture || !queuePicture(picture, ticks, PictureRole::changed)) return false;
  lastChangedPts_ = ticks;
  lastPicture_ = std::move(picture);
  return true;
}

bool FfmpegMediaFileWriter::appendUnchangedVideo(MediaTime pts) {
  if (!lastPicture_ || !isVideoReadyForMoreData() || !pts.isValid()) return false;
  const int64_t ticks = (pts - sessionStart_).convertedTo(VideoEncoder::timeBase.den).value();
  if (ticks <= lastVideoPts_) return false;
  // The encoder gives a picture out only once it holds several after it (its
  // look-ahead and frame threads): on a screen that changes once a second it
  // would keep the first pictures for some ten seconds, the file staying
  // empty meanwhile and a killed recording losing them. So the picture goes
  // in again at each unchanged tick until the encoder has let it out; such a
  // repeat costs the encoder little.
  if (videoOutputUntil_.load() < lastChangedPts_) return queuePicture(lastPicture_, ticks, PictureRole::changed);
  if (ticks - lastVideoPts_ < stillRepeatTicks) return false;
  return queuePicture(lastPicture_, ticks, PictureRole::still);
}

bool FfmpegMediaFileWriter::appendLastPictureUntil(MediaTime pts) {
  if (!lastPicture_ || !videoQueue_ || videoFinished_ || !isWriting() || !pts.isValid()) return false;
  const int64_t ticks = (pts - sessionStart_).convertedTo(VideoEncoder::timeBase.den).value();
  return ticks > lastVideoPts_ && queuePicture(lastPicture_, ticks, PictureRole::last);
}

bool FfmpegMediaFileWriter::queuePicture(const EncoderPicture& picture, int64_t ticks, PictureRole role) {
  auto task = [this, picture, ticks, role] {
    if (stop_) return;
    int result = 0;
    switch (role) {
      case PictureRole::changed: result = video_->encode(*picture, ticks, videoSink_); break;
      case PictureRole::still: result = video_->encodeStill(*picture, ticks, videoSink_); break;
      case PictureRole::last: result = video_->encodeLast(*picture, ticks, videoSink_); break;
    }
    checkEncoding(result, MediaTexts::videoEncodingFailed);
    if (openingBounds_) narrowQueueOnceDrained();
  };
  // The last picture goes in uncounted, like the sound's last batch: a stop
  // while the encoder is behind would otherwise end the track at the last
  // picture it had room for.
  if (role == PictureRole::last) {
    videoQueue_->async(std::move(task));
  } else if (!videoQueue_->tryAsync(1, std::move(task))) {
    return false;
  }
  lastVideoPts_ = ticks;
  return true;
}

bool FfmpegMediaFileWriter::isAudioReadyForMoreData() const {
  return audioQueue_ && !audioFinished_ && isWriting() && audioQueue_->hasRoom();
}

bool FfmpegMediaFileWriter::takesAudio(const AudioSampleBuffer& buffer) const {
  const AudioStreamFormat& format = buffer.format;
  return !format.isFloat && !format.isNonInterleaved && format.channelsPerFrame == audio_->channels() &&
         format.sampleRate == audio_->context()->sample_rate && buffer.frameCount > 0 && buffer.planes.size() == 1 &&
         buffer.planes.front().size() >= static_cast<size_t>(buffer.frameCount) * format.channelsPerFrame * 2;
}

bool FfmpegMediaFileWriter::appendAudio(const AudioSampleBuffer& buffer) {
  if (!isAudioReadyForMoreData() || !sessionStart_.isValid() || !takesAudio(buffer)) return false;
  const MediaTime time = buffer.presentationTime;
  if (!time.isValid() || time <= lastAudioTime_) return false;
  lastAudioTime_ = time;
  const int64_t start = (time - sessionStart_).convertedTo(audio_->context()->sample_rate).value();
  const std::optional<AudioTimeline::Placement> placement = audioTimeline_->place(start, buffer.frameCount);
  if (!placement) return false;

  // A block that does not follow the batch back to back begins a batch of its own.
  if (audioBatch_ && (placement->anchor || placement->silenceBefore > 0) && !queueAudioBatch(false)) return false;
  if (!audioBatch_) audioBatch_ = AudioBatch{*placement, {}};
  const int channels = buffer.format.channelsPerFrame;
  const auto* first = reinterpret_cast<const int16_t*>(buffer.planes.front().data());
  audioBatch_->samples.insert(audioBatch_->samples.end(), first + placement->skippedFrames * channels,
                              first + buffer.frameCount * channels);
  const auto batchSamples = static_cast<size_t>(audioBatchEncoderFrames) * audio_->context()->frame_size * channels;
  return audioBatch_->samples.size() < batchSamples || queueAudioBatch(false);
}

bool FfmpegMediaFileWriter::queueAudioBatch(bool finishing) {
  const auto frames = static_cast<int64_t>(audioBatch_->samples.size() / audio_->channels());
  auto task = [this, batch = std::move(*audioBatch_)] {
    fileStarted_.wait();
    if (!stop_) encodeAudio(batch);
  };
  audioBatch_.reset();
  if (finishing) {
    audioQueue_->async(std::move(task));
  } else if (!audioQueue_->tryAsync(frames, std::move(task))) {
    return false;
  }
  return true;
}

void FfmpegMediaFileWriter::encodeAudio(const AudioBatch& batch) {
  if (batch.placement.anchor) audio_->startAt(*batch.placement.anchor);
  int result = audio_->encodeSilence(batch.placement.silenceBefore, audioSink_);
  if (result >= 0) {
    result = audio_->encode(batch.samples.data(), static_cast<int>(batch.samples.size() / audio_->channels()),
                            audioSink_);
  }
  checkEncoding(result, MediaTexts::audioEncodingFailed);
}

void FfmpegMediaFileWriter::markVideoFinished() {
  if (!videoQueue_ || videoFinished_) return;
  videoFinished_ = true;
  videoQueue_->async([this] {
    if (!stop_) checkEncoding(video_->flush(videoSink_), MediaTexts::videoEncodingFailed);
  });
}

void FfmpegMediaFileWriter::markAudioFinished() {
  if (!audioQueue_ || audioFinished_) return;
  audioFinished_ = true;
  if (audioBatch_) queueAudioBatch(true);
  audioQueue_->async([this] {
    fileStarted_.wait();
    if (!stop_) checkEncoding(audio_->flush(audioSink_), MediaTexts::audioEncodingFailed);
  });
}

void FfmpegMediaFileWriter::finishWriting(std::function<void()> completion) {
  if (!started_ || finishing_) {
    control_.async([completion = std::move(completion)] {
      if (completion) completion();
    });
    return;
  }
  finishing_ = true;
  markVideoFinished();
  markAudioFinished();
  control_.async([this, completion = std::move(completion)] {
    drainEncoders();
    finalize();
    if (completion) completion();
  });
}

void FfmpegMediaFileWriter::cancelWriting() {
  {
    std::lock_guard lock(statusMutex_);
    if (status_ != Status::unknown && status_ != Status::writing) return;
    status_ = Status::cancelled;
  }
  stop_ = true;
  abandoned_ = true;
  control_.sync([this] {
    closeFile();
    // Before its first sample the file holds nothing of the user's: an empty
    // movie would only stand in the save folder as a recording that is none.
    file_.reset();
  });
}

MediaFileWriter::Status FfmpegMediaFileWriter::status() const {
  std::lock_guard lock(statusMutex_);
  return status_;
}

std::optional<QString> FfmpegMediaFileWriter::errorDescription() const {
  std::lock_guard lock(statusMutex_);
  return error_;
}

void FfmpegMediaFileWriter::fail(const QString& reason) {
  {
    std::lock_guard lock(statusMutex_);
    if (status_ != Status::writing) return;
    status_ = Status::failed;
    error_ = reason;
  }
  stop_ = true;
}

void FfmpegMediaFileWriter::settle(Status outcome) {
  std::lock_guard lock(statusMutex_);
  if (status_ == Status::unknown || status_ == Status::writing) status_ = outcome;
}

void FfmpegMediaFileWriter::checkEncoding(int result, QString (*reason)(int code)) {
  if (result < 0) fail(reason(result));
}

// Runs on either encoder's queue.
int FfmpegMediaFileWriter::writePacket(AVPacket* packet, int stream, AVRational timeBase, QString (*refused)()) {
  const int written = muxer_->write(packet, stream, timeBase);
  if (written < 0) {
    fail(muxer_->isOpen() ? refused() : MediaTexts::cannotWrite(path_, written));
  } else {
    file_->keep();
  }
  return written;
}

void FfmpegMediaFileWriter::drainEncoders() {
  if (videoQueue_) videoQueue_->drain();
  if (audioQueue_) audioQueue_->drain();
}

// Runs on the writer's queue once both encoders are flushed. A writer that
// failed on a packet the container refused still has its file whole: that
// file is finished like any other, with everything before the packet, and
// the recording stays failed.
void FfmpegMediaFileWriter::finalize() {
  bool whole = muxer_->isOpen();
  if (const int closed = muxer_->finish(); closed < 0) {
    fail(MediaTexts::cannotWrite(path_, closed));
    whole = false;
  }
  if (whole && fragmentSeconds_ > 0) {
    const int remuxed = remuxMovieInPlace(path_, container_.muxerName(isHevc()), abandoned_);
    if (remuxed < 0 && remuxed != AVERROR_EXIT) {
      if (!QFileInfo::exists(path_)) {
        fail(MediaTexts::cannotWrite(path_, remuxed));
        return;
      }
      qWarning() << "media writer: kept the fragmented recording" << path_
                 << "as it is:" << ffmpegErrorText(remuxed);
    }
  }
  if (!isWriting()) return;
  file_->keep();
  settle(Status::completed);
}

// Runs on the writer's queue.
void FfmpegMediaFileWriter::closeFile() {
  drainEncoders();
  if (muxer_) muxer_->finish();
}

std::unique_ptr<MediaFileWriter> FfmpegMediaFileWriterFactory::create(const QString& path, QString& error) {
  const std::optional<MovieContainer> container = MovieContainer::forPath(path);
  if (!container) {
    error = MediaTexts::unknownExtension(path);
    return nullptr;
  }
  std::unique_ptr<ReservedFile> file = ReservedFile::reserve(path, error);
  if (!file) return nullptr;
  return std::make_unique<FfmpegMediaFileWriter>(std::move(file), *container, stock_);
}
