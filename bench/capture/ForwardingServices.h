/*
 * Wrappers around the real screen capture service, file writer and writer factory, in which each
 * override passes its call and arguments straight on, so a subclass overrides only the calls it
 * watches and reaches the real object through the protected member. ForwardingScreenCapture and
 * WrappingWriterFactory only refer to their real object, which must outlive them, while
 * ForwardingWriter owns its writer and destroys it with itself. WrappingWriterFactory lets the
 * real factory make each writer, calls created() after every attempt, and hands a made writer to
 * the subclass's wrap.
 */
#pragma once

#include "platform/display/ScreenCapture.h"
#include "platform/media/MediaFileWriter.h"

#include <memory>
#include <utility>

// The real screen capture and file writers behind a wrapper that passes
// every call on: a benchmark's wrapper overrides only the calls it watches.

class ForwardingScreenCapture : public ScreenCaptureService {
 public:
  // Holds a reference only, so the real service must outlive this wrapper.
  explicit ForwardingScreenCapture(ScreenCaptureService& real) : real_(real) {}

  std::optional<ShareableContent> shareableContent(QString& error) override { return real_.shareableContent(error); }
  std::unique_ptr<VideoCaptureStream> createStream(const CaptureFilter& filter,
                                                   const CaptureConfiguration& configuration, SerialQueue& queue,
                                                   FrameHandler onFrame, StopHandler onStop) override {
    // The handlers are moved on unchanged; this is where a subclass can put its own handler in
    // front of the caller's.
    return real_.createStream(filter, configuration, queue, std::move(onFrame), std::move(onStop));
  }
  PixelBufferRef captureImage(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                              QString& error) override {
    return real_.captureImage(filter, configuration, error);
  }
  void prepareFrames(int width, int height) override { real_.prepareFrames(width, height); }

 protected:
  ScreenCaptureService& real_;
};

class ForwardingWriter : public MediaFileWriter {
 public:
  // Takes ownership of a writer that must not be null, since every call below goes through it.
  explicit ForwardingWriter(std::unique_ptr<MediaFileWriter> real) : real_(std::move(real)) {}

  void setMovieFragmentInterval(double seconds) override { real_->setMovieFragmentInterval(seconds); }
  bool addVideoInput(const VideoTrackSettings& settings) override { return real_->addVideoInput(settings); }
  bool addAudioInput(const AudioTrackSettings& settings) override { return real_->addAudioInput(settings); }
  bool startWriting() override { return real_->startWriting(); }
  void startSession(MediaTime sourceTime) override { real_->startSession(sourceTime); }
  bool isVideoReadyForMoreData() const override { return real_->isVideoReadyForMoreData(); }
  bool appendVideo(const PixelBufferRef& frame, MediaTime pts) override { return real_->appendVideo(frame, pts); }
  bool appendUnchangedVideo(MediaTime pts) override { return real_->appendUnchangedVideo(pts); }
  bool appendLastPictureUntil(MediaTime pts) override { return real_->appendLastPictureUntil(pts); }
  bool isAudioReadyForMoreData() const override { return real_->isAudioReadyForMoreData(); }
  bool appendAudio(const AudioSampleBuffer& buffer) override { return real_->appendAudio(buffer); }
  void markVideoFinished() override { real_->markVideoFinished(); }
  void markAudioFinished() override { real_->markAudioFinished(); }
  void finishWriting(std::function<void()> completion) override { real_->finishWriting(std::move(completion)); }
  void cancelWriting() override { real_->cancelWriting(); }
  Status status() const override { return real_->status(); }
  std::optional<QString> errorDescription() const override { return real_->errorDescription(); }

 protected:
  // Protected so that a subclass can call the real writer directly, past its own override of the
  // same call.
  std::unique_ptr<MediaFileWriter> real_;
};

// Makes the real writers and hands each to `wrap`.
class WrappingWriterFactory : public MediaFileWriterFactory {
 public:
  explicit WrappingWriterFactory(MediaFileWriterFactory& real) : real_(real) {}

  // The error text is filled by the real factory untouched.
  std::unique_ptr<MediaFileWriter> create(const QString& path, QString& error) override {
    std::unique_ptr<MediaFileWriter> writer = real_.create(path, error);
    created();
    // A failed creation returns null without reaching wrap, but created() has already run for it,
    // so it sees failures as well as successes.
    return writer ? wrap(std::move(writer)) : nullptr;
  }
  void prepareVideoTrack(const std::optional<VideoTrackSettings>& settings) override {
    real_.prepareVideoTrack(settings);
  }

 protected:
  // Always given a writer that is not null; what it returns is handed out in that writer's place.
  virtual std::unique_ptr<MediaFileWriter> wrap(std::unique_ptr<MediaFileWriter> writer) = 0;
  // After each attempt to make one, whether it succeeded or not.
  virtual void created() {}

 private:
  // A reference, so the real factory must outlive this one.
  MediaFileWriterFactory& real_;
};
