// The connection's life cycle: connecting, reading, sending, losing the link
// and trying again, and reporting the link's quality.
#include "live/RTMPPublisherClient.h"

#include "core/Localization.h"
#include "core/MainQueue.h"

using namespace Qt::StringLiterals;

RTMPPublisherClient::RTMPPublisherClient(Endpoint endpoint, std::shared_ptr<StreamConnector> connector,
                                         Timing timing)
    : queue_(std::make_unique<IoQueue>("com.brivora.rtmp.client")),
      endpoint_(std::move(endpoint)),
      connector_(std::move(connector)),
      timing_(timing) {}

RTMPPublisherClient::~RTMPPublisherClient() {
  // Stops the queue first, so that no queued task touches the connection or the timers while they
  // are released below.
  queue_->stop();
  // The queue no longer runs: the connection can close its socket from here.
  connection_.reset();
  reconnectWorkItem_.cancel();
  publishSetupDeadline_.cancel();
}

void RTMPPublisherClient::start() {
  // Set on the caller's thread before any work is queued, so the first quality change already
  // finds the handler.
  reporter_->onStateChanged = onStateChanged;
  queue_->async([this] {
    // Clearing the manual stop and the attempt count lets a client that was stopped, or that
    // failed for good, be started again.
    isStoppedManually_ = false;
    reconnectAttempts_ = 0;
    connectSocket();
  });
}

void RTMPPublisherClient::stop() {
  // Runs synchronously, so when stop() returns the connection is gone and no reconnect is waiting.
  queue_->sync([this] {
    isStoppedManually_ = true;
    reconnectWorkItem_.cancel();
    isPublishingReady_ = false;
    dropConnection();
    updateQuality({LiveSignalQuality::State::idle});
  });
}

int64_t RTMPPublisherClient::pendingSendBytes() const {
  std::lock_guard lock(statsLock_);
  return pendingSendBytes_;
}

int64_t RTMPPublisherClient::totalBytesSent() const {
  std::lock_guard lock(statsLock_);
  return bytesSentTotal_;
}

LiveSignalQuality RTMPPublisherClient::currentQuality() const {
  std::lock_guard lock(statsLock_);
  return quality_;
}

void RTMPPublisherClient::connectSocket() {
  if (isStoppedManually_) return;
  // Any old connection is dropped first, which also raises the serial so that its late events are
  // ignored.
  dropConnection();

  rxBuffer_.clear();
  reader_.reset();
  handshakePhase_ = HandshakePhase::waitingS0S1;
  isPublishingReady_ = false;
  sentHeadersForCurrentSession_ = false;
  totalBytesReceived_ = 0;
  lastAckSentBytes_ = 0;

  // The first attempt since start() shows connecting; later ones show reconnecting.
  updateQuality({reconnectAttempts_ == 0 ? LiveSignalQuality::State::connecting
                                         : LiveSignalQuality::State::reconnecting});
  if (endpoint_.port == 0) {
    // No retry can fix a port of 0, so the client fails for good.
    failFinally(LiveSignalQuality::failed(::tr(u"포트 오류"_s, u"Invalid Port"_s)));
    return;
  }

  const uint64_t serial = ++connectionSerial_;
  const ConnectionTarget target{endpoint_.host, endpoint_.port, endpoint_.useTLS, timing_.connectTimeout};
  connection_ = connector_->open(*queue_, target, eventsFor(serial));
  // If publishing is not ready within the setup limit, the attempt counts as failed and takes the
  // retry path. The serial keeps a deadline left from an earlier connection from acting.
  publishSetupDeadline_ = queue_->after(timing_.publishSetupLimit, [this, serial] {
    if (isCurrent(serial) && !isPublishingReady_) {
      scheduleReconnectOrFail(::tr(u"서버 응답 없음"_s, u"No answer from the server"_s));
    }
  });
}

ConnectionEvents RTMPPublisherClient::eventsFor(uint64_t serial) {
  ConnectionEvents events;
  // Each handler carries the serial of the connection it was made for; once another connection
  // replaces it, or the client stops, its events do nothing.
  events.ready = [this, serial] {
    if (isCurrent(serial)) sendHandshakeStart();
  };
  events.received = [this, serial](const QByteArray& bytes) {
    if (isCurrent(serial)) onReceived(bytes);
  };
  events.ended = [this, serial] {
    if (isCurrent(serial)) scheduleReconnectOrFail(u"EOF"_s);
  };
  events.failed = [this, serial](const ConnectionFailure& failure) {
    if (isCurrent(serial)) onConnectionFailed(failure);
  };
  events.handedToKernel = [this, serial](int64_t count) {
    if (isCurrent(serial)) onHandedToKernel(count);
  };
  return events;
}

bool RTMPPublisherClient::isCurrent(uint64_t serial) const {
  return serial == connectionSerial_ && connection_ && !isStoppedManually_;
}

void RTMPPublisherClient::onReceived(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  // Every byte counts, the handshake's included; the counter wraps at 2^32.
  totalBytesReceived_ += static_cast<uint32_t>(bytes.size());
  // Unsigned subtraction keeps the distance right across the wrap. Example: if the window were
  // 2500000, an acknowledgement would go out once 2500000 bytes had come since the last one.
  if (static_cast<uint32_t>(totalBytesReceived_ - lastAckSentBytes_) >= peerWindowAckSize_) {
    lastAckSentBytes_ = totalBytesReceived_;
    sendAcknowledgement(totalBytesReceived_);
  }
  rxBuffer_.append(bytes);
  processIncomingBuffer();
}

void RTMPPublisherClient::onHandedToKernel(int64_t count) {
  std::lock_guard lock(statsLock_);
  // Clamped at 0 so the count never goes negative; every byte handed over also adds to the total
  // sent.
  pendingSendBytes_ = std::max<int64_t>(0, pendingSendBytes_ - count);
  bytesSentTotal_ += count;
}

void RTMPPublisherClient::onConnectionFailed(const ConnectionFailure& failure) {
  if (failure.kind == ConnectionFailure::Kind::certificate) {
    // Trying again cannot make the certificate valid.
    failFinally(LiveSignalQuality::failed(::tr(u"서버 인증서를 신뢰할 수 없음 ("_s + failure.reason + u")"_s,
                                               u"Server certificate not trusted ("_s + failure.reason + u")"_s)));
    return;
  }
  scheduleReconnectOrFail(failure.reason);
}

// What was still queued for the old connection will never be written.
void RTMPPublisherClient::dropConnection() {
  // Resetting the connection and raising the serial together make every event of the old
  // connection fail isCurrent.
  connection_.reset();
  ++connectionSerial_;
  publishSetupDeadline_.cancel();
  std::lock_guard lock(statsLock_);
  pendingSendBytes_ = 0;
}

void RTMPPublisherClient::scheduleReconnectOrFail(const QString& reason) {
  if (isStoppedManually_) return;
  isPublishingReady_ = false;
  dropConnection();
  // Once maxRetries tries have been used, the client shows the failure and schedules no further
  // connection.
  if (reconnectAttempts_ >= maxRetries) {
    // The English text carries no reason.
    updateQuality(LiveSignalQuality::failed(::tr(u"연결 실패 ("_s + reason + u")"_s, u"Connection failed"_s)));
    return;
  }
  ++reconnectAttempts_;
  updateQuality({LiveSignalQuality::State::reconnecting});
  reconnectWorkItem_.cancel();
  reconnectWorkItem_ = queue_->after(timing_.reconnectDelay, [this] { connectSocket(); });
}

// A failure no retry can mend: the client stays quiet until stop().
void RTMPPublisherClient::failFinally(const LiveSignalQuality& failure) {
  // Marking the client as stopped makes isCurrent false and makes connectSocket and
  // scheduleReconnectOrFail return at once, until start() clears the flag.
  isStoppedManually_ = true;
  isPublishingReady_ = false;
  reconnectWorkItem_.cancel();
  dropConnection();
  updateQuality(failure);
}

void RTMPPublisherClient::updateQuality(const LiveSignalQuality& quality) {
  {
    std::lock_guard lock(statsLock_);
    // Unchanged states are not posted again; a failure counts as changed when its message differs.
    if (quality_ == quality) return;
    quality_ = quality;
  }
  // The post holds the reporter weakly, so a report that reaches the main thread after the client
  // and its reporter are gone is dropped.
  MainQueue::post([weak = std::weak_ptr<Reporter>(reporter_), quality] {
    const auto reporter = weak.lock();
    if (reporter && reporter->onStateChanged) reporter->onStateChanged(quality);
  });
}

void RTMPPublisherClient::sendRaw(const QByteArray& bytes) {
  if (!connection_) return;
  int64_t waiting = 0;
  {
    std::lock_guard lock(statsLock_);
    waiting = pendingSendBytes_ + bytes.size();
    if (waiting <= pendingHardCap) pendingSendBytes_ = waiting;
  }
  if (waiting > pendingHardCap) {
    // A backlog over pendingHardCap means the upload cannot keep up. The bytes are not queued;
    // instead the connection is dropped and tried again rather than buffering more.
    scheduleReconnectOrFail(::tr(u"업로드가 너무 느림"_s, u"Upload too slow"_s));
    return;
  }
  connection_->send(bytes);
}
