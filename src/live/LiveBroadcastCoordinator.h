#pragma once

#include "live/LiveBroadcast.h"
#include "live/LiveTimeline.h"
#include "live/RTMPPublisherClient.h"
#include "core/BoundedWorkQueue.h"
#include "platform/media/AudioTimeline.h"
#include "platform/media/StreamEncoders.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Encodes the session's picture and sound once, H.264 Main without B-frames
// and AAC-LC, and hands the same FLV payloads to one RTMP client per
// destination (one or two).
//
// Threads: the encoding runs on a queue of its own, "com.brivora.live.encode",
// which owns the encoders, the stream's clock and the clients of the running
// broadcast. The encoders give their output back within the call that fed
// them, so each packet reaches the clients on that queue: once a stop has
// taken the clients away there, nothing more is sent. At most a few pictures
// wait for the encoder; when it falls behind, newer pictures are dropped and
// counted. Sound is not counted: a block of it costs a small part of a
// picture, and what it waits behind is bounded. Status and notices go to the
// main thread; those of a broadcast that has ended are dropped.
class LiveBroadcastCoordinator final : public LiveBroadcast {
 public:
  struct Services {
    StreamEncoderFactory& encoders;
    std::shared_ptr<StreamConnector> connector;
    RtmpClientTiming timing = {};
  };

  static constexpr int sampleRate = 48'000;
  static constexpr int channels = 2;
  static constexpr int audioBitRate = 160'000;
  static constexpr int64_t minimumVideoBitRate = 1'200'000;
  static constexpr int64_t maximumVideoBitRate = 12'000'000;
  // A viewer or a server that joins waits at most this long for a key frame.
  static constexpr uint32_t maximumKeyFrameSpacingMs = 2000;
  // Pictures that may wait for the encoder or be in it.
  static constexpr int64_t picturesWaiting = 3;

  // The broadcast's picture: H.264 Main at the asked rate (within the
  // limits above), a key frame every two seconds.
  static VideoTrackSettings videoSettings(int width, int height, int fps, int kbps);

  explicit LiveBroadcastCoordinator(Services services);
  // Stops a running broadcast. Never from the encode queue or a client's.
  ~LiveBroadcastCoordinator() override;

  std::optional<AppError> startBroadcast(const LiveStreamConfig& config, int width, int height, int fps) override;
  void stopBroadcast() override;
  bool isRunning() const override { return running_; }
  void setStatusHandler(StatusHandler handler) override;
  void setNoticeHandler(NoticeHandler handler) override;
  void submitVideoPixelBuffer(const PixelBufferRef& frame, MediaTime pts) override;
  void submitInterleavedPCM16(std::span<const uint8_t> bytes, MediaTime pts) override;

  // Pictures of the current or last broadcast dropped because the encoder
  // was behind.
  int droppedFrames() const { return droppedFrames_; }

 private:
  // Main-thread delivery; the posts hold it weakly, so nothing reaches a
  // coordinator that is gone, and the generation tells a broadcast that has
  // ended.
  struct Reporter {
    StatusHandler status;
    NoticeHandler notice;
    std::atomic<uint64_t> generation{0};
  };

  // The running broadcast, owned by the encode queue.
  struct Broadcast {
    std::unique_ptr<StreamVideoEncoder> video;
    std::unique_ptr<StreamAudioEncoder> audio;
    std::vector<std::unique_ptr<RTMPPublisherClient>> clients;  // the first destination first
    uint64_t generation = 0;
    uint32_t frameMs = 33;
    MediaTime base;  // the time that counts as 0 ms, from the first picture or sound
    LivePictureTimeline pictureTimeline;
    bool forceKeyFrame = true;
    std::optional<uint32_t> lastKeyFrameMs;
    AudioTimeline soundPlacement{LiveAudioTimeline::framesPerPacket};
    LiveAudioTimeline audioTimeline;
    LiveBitRateSampler bitRate;
  };

  std::unique_ptr<RTMPPublisherClient> makeClient(const RtmpEndpoint& endpoint, const LiveStreamConfig& config,
                                                  int width, int height, int fps, bool withAudio);
  void encodePicture(const PixelBuffer& picture, MediaTime pts);
  void publishPicture(Broadcast& broadcast, const EncodedPicture& encoded);
  void encodeSound(const std::vector<uint8_t>& bytes, MediaTime pts);
  bool keyFrameDue(const Broadcast& broadcast, uint32_t timestampMs) const;
  void sampleBitRate(Broadcast& broadcast);
  void reportStatus(uint64_t generation, const LiveSignalQuality& quality, int kbps);
  void postNotice(uint64_t generation, const QString& message);

  const Services services_;
  const std::shared_ptr<Reporter> reporter_ = std::make_shared<Reporter>();
  std::atomic<bool> running_{false};
  std::atomic<int> droppedFrames_{0};
  std::unique_ptr<Broadcast> broadcast_;  // on the encode queue only
  // Last: its thread ends before what its tasks use goes.
  BoundedWorkQueue encodeQueue_{"com.brivora.live.encode", picturesWaiting};
};
