#pragma once

#include "live/LiveSettings.h"
#include "live/RtmpChunks.h"
#include "live/RtmpEndpoint.h"
#include "platform/net/IoQueue.h"
#include "platform/net/StreamConnection.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The client's time limits; tests shorten them.
struct RtmpClientTiming {
  std::chrono::milliseconds reconnectDelay{2500};
  std::chrono::milliseconds connectTimeout{10000};
  // From the start of a connection to the server's publish start: a server
  // that accepts the connection and then never answers counts as a lost
  // link.
  std::chrono::milliseconds publishSetupLimit{15000};
};

// Publishes one live stream to one RTMP or RTMPS ingest server: connects,
// shakes hands, sets up the publishing stream and sends the FLV tag payloads
// it is given, dropping video and audio when the uplink falls behind, and
// reconnects when the link is lost. All protocol work runs on its own queue;
// the byte counters and the quality can be read from any thread.
class RTMPPublisherClient {
 public:
  using Endpoint = RtmpEndpoint;
  enum class HandshakePhase { waitingS0S1, waitingS2, done };

  using Timing = RtmpClientTiming;

  // A link is tried at most this many times again after a failure before
  // the client gives up; publishing starts the count again.
  static constexpr int maxRetries = 6;
  // Bytes waiting to be written above which non-key video frames, and audio,
  // are dropped; below the first again, a congested link counts as good.
  static constexpr int64_t videoDropThreshold = 1'800'000;
  static constexpr int64_t audioDropThreshold = 2'500'000;
  static constexpr int64_t congestionClearedBelow = 600'000;
  // Key frames are never dropped; beyond this many waiting bytes the uplink
  // cannot even carry them, and the link is taken down and built again.
  static constexpr int64_t pendingHardCap = 16 * 1024 * 1024;

  RTMPPublisherClient(Endpoint endpoint, std::shared_ptr<StreamConnector> connector, Timing timing = {});
  // Never from the client's own queue.
  ~RTMPPublisherClient();

  RTMPPublisherClient(const RTMPPublisherClient&) = delete;
  RTMPPublisherClient& operator=(const RTMPPublisherClient&) = delete;

  // Set by the owner before start(). State changes arrive on the main
  // thread, once per change; key-frame requests on the client's queue, each
  // time publishing starts.
  std::function<void(const LiveSignalQuality& quality)> onStateChanged;
  std::function<void()> onRequestImmediateKeyframe;

  // Returns at once.
  void start();
  // Waits until the link is down and the quality idle; never from the
  // client's own queue.
  void stop();

  int64_t pendingSendBytes() const;
  int64_t totalBytesSent() const;
  LiveSignalQuality currentQuality() const;

  // The media calls copy their data and return at once. Stored until the
  // next publish start.
  void configureMetadata(int width, int height, int fps, int videoKbps, bool withAudio = true);
  // A header not given keeps the one stored.
  void updateSequenceHeaders(std::optional<QByteArray> avcHeader, std::optional<QByteArray> aacHeader);
  void sendVideoTag(QByteArray flvVideoPayload, uint32_t timestampMs, bool isKeyframe);
  void sendAudioTag(QByteArray flvAudioPayload, uint32_t timestampMs);

 private:
  // Holds the state callback for the main thread's reports, which reach it
  // only while the client lives.
  struct Reporter {
    std::function<void(const LiveSignalQuality&)> onStateChanged;
  };

  // Connection life cycle (RTMPPublisherClient.cpp).
  void connectSocket();
  ConnectionEvents eventsFor(uint64_t serial);
  bool isCurrent(uint64_t serial) const;
  void onReceived(const QByteArray& bytes);
  void onHandedToKernel(int64_t count);
  void onConnectionFailed(const ConnectionFailure& failure);
  void dropConnection();
  void scheduleReconnectOrFail(const QString& reason);
  void failFinally(const LiveSignalQuality& failure);
  void updateQuality(const LiveSignalQuality& quality);
  void sendRaw(const QByteArray& bytes);

  // Handshake, chunks and commands (RTMPPublisherClientProtocol.cpp).
  void sendHandshakeStart();
  void processIncomingBuffer();
  void dispatch(const RtmpMessage& message);
  void handleAMF0Command(const QByteArray& payload);
  void sendRTMPMessage(uint8_t csid, uint32_t timestampMs, uint8_t msgTypeID, uint32_t msgStreamID,
                       const QByteArray& payload);
  void sendAcknowledgement(uint32_t totalBytes);

  // Publishing (RTMPPublisherClientMedia.cpp).
  void flushInitialSessionHeadersIfPossible();

  // Declared first so that it goes last: its thread has stopped before any
  // field its tasks use is destroyed.
  std::unique_ptr<IoQueue> queue_;

  const Endpoint endpoint_;
  const std::shared_ptr<StreamConnector> connector_;
  const Timing timing_;
  std::shared_ptr<Reporter> reporter_ = std::make_shared<Reporter>();

  // On the queue only.
  std::unique_ptr<StreamConnection> connection_;
  uint64_t connectionSerial_ = 0;  // events of an older connection change nothing
  bool isStoppedManually_ = false;
  bool isPublishingReady_ = false;
  uint32_t publishStreamID_ = 1;
  QByteArray rxBuffer_;
  HandshakePhase handshakePhase_ = HandshakePhase::waitingS0S1;
  RtmpChunkReader reader_;  // the incoming chunk size and the inbound chunk streams
  uint32_t totalBytesReceived_ = 0;
  uint32_t lastAckSentBytes_ = 0;
  uint32_t peerWindowAckSize_ = 2'500'000;
  int reconnectAttempts_ = 0;
  DelayedTask reconnectWorkItem_;
  DelayedTask publishSetupDeadline_;
  std::optional<QByteArray> cachedMetadataPayload_;
  std::optional<QByteArray> cachedAVCSequenceHeader_;
  std::optional<QByteArray> cachedAACSequenceHeader_;
  bool sentHeadersForCurrentSession_ = false;
  // A player can start only from a key frame: after each publish start the
  // video frames before the first key frame are dropped.
  bool awaitingKeyframe_ = true;

  // From any thread.
  mutable std::mutex statsLock_;
  int64_t pendingSendBytes_ = 0;
  int64_t bytesSentTotal_ = 0;
  LiveSignalQuality quality_{LiveSignalQuality::State::connecting};
};
