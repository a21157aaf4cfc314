// The byte layer and the command exchange: handshake, chunk reading,
// protocol control and the server's answers up to the publish start.
#include "live/RTMPPublisherClient.h"

#include "core/Localization.h"
#include "live/RtmpMessages.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype handshakeBlock = 1536;

// Chunk streams of the messages we send.
constexpr uint8_t controlChunkStream = 2;
constexpr uint8_t commandChunkStream = 3;
constexpr uint8_t publishChunkStream = 8;

}  // namespace

// C0 (version 3) and C1 (zero time, zero, random bytes) in one send.
void RTMPPublisherClient::sendHandshakeStart() {
  QByteArray c0c1(1 + handshakeBlock, '\0');
  c0c1[0] = '\x03';
  auto* random = QRandomGenerator::system();
  // Bytes 1 to 8 stay zero for the time and zero fields, so the random part starts at index 9:
  // 1528 random bytes.
  for (qsizetype i = 9; i < c0c1.size(); ++i) c0c1[i] = static_cast<char>(random->bounded(256));
  sendRaw(c0c1);
}

void RTMPPublisherClient::processIncomingBuffer() {
  // Lets the loop see that a dispatched message ended this connection and began another.
  const uint64_t serial = connectionSerial_;
  qsizetype offset = 0;
  // Waits for S0 plus the whole S1, 1537 bytes, before answering.
  if (handshakePhase_ == HandshakePhase::waitingS0S1 && rxBuffer_.size() >= 1 + handshakeBlock) {
    const QByteArray c2 = rxBuffer_.mid(1, handshakeBlock);  // S1, unchanged
    offset = 1 + handshakeBlock;
    handshakePhase_ = HandshakePhase::waitingS2;
    sendRaw(c2);
  }
  // S2 is skipped unread; it may share a buffer with S0 and S1, which is why offset carries over
  // from the step above.
  if (handshakePhase_ == HandshakePhase::waitingS2 && rxBuffer_.size() - offset >= handshakeBlock) {
    offset += handshakeBlock;
    handshakePhase_ = HandshakePhase::done;
    // Set Chunk Size must precede connect: every message after it, connect included, is cut at
    // 4096 bytes and the server must read it so.
    sendRTMPMessage(controlChunkStream, 0, RtmpMessages::setChunkSizeType, 0,
                    RtmpMessages::uint32Payload(RtmpChunks::outChunkSize));
    sendRTMPMessage(commandChunkStream, 0, RtmpMessages::commandType, 0, RtmpMessages::connectCommand(endpoint_));
  }
  while (handshakePhase_ == HandshakePhase::done && serial == connectionSerial_) {
    // next moves offset past whole chunks even when it returns no message, so the parts of a
    // message already stored are not read twice.
    auto message = reader_.next(rxBuffer_, offset);
    if (!message) break;
    dispatch(*message);
  }
  // A message may have ended the connection: what is left belongs to no one.
  if (serial != connectionSerial_) {
    rxBuffer_.clear();
  } else {
    // Drops only what was parsed; an incomplete handshake block or chunk stays for the next read.
    rxBuffer_.remove(0, offset);
  }
}

void RTMPPublisherClient::dispatch(const RtmpMessage& message) {
  const QByteArray& payload = message.payload;
  const auto value = [&payload] {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(payload[i]);
    return v;
  };
  switch (message.typeId) {
    case RtmpMessages::setChunkSizeType:
      // The top bit must be clear; zero makes no sense.
      if (payload.size() >= 4 && payload[0] == '\0' && value() != 0) reader_.setChunkSize(static_cast<int>(value()));
      return;
    case RtmpMessages::windowAckSizeType:
      if (payload.size() >= 4 && value() != 0) peerWindowAckSize_ = value();
      return;
    case RtmpMessages::userControlType:
      // Event type 6 in the first two bytes, then four timestamp bytes that the answer echoes.
      if (payload.size() >= 6 && payload[0] == '\0' && payload[1] == '\x06') {  // Ping Request
        sendRTMPMessage(controlChunkStream, 0, RtmpMessages::userControlType, 0, RtmpMessages::pingResponse(payload));
      }
      return;
    case RtmpMessages::commandType: handleAMF0Command(payload); return;
    default: return;  // nothing else concerns a publisher
  }
}

void RTMPPublisherClient::handleAMF0Command(const QByteArray& payload) {
  const auto command = RtmpMessages::parseServerCommand(payload);
  if (!command) return;

  if (command->name == u"_result"_s) {
    // Transaction 1 is connect's; its answer sends releaseStream (2), FCPublish (3) and
    // createStream (4) at once, without waiting for the first two answers.
    if (command->transactionId == 1) {  // connected
      sendRTMPMessage(commandChunkStream, 0, RtmpMessages::commandType, 0,
                      RtmpMessages::releaseStreamCommand(endpoint_.streamKey));
      sendRTMPMessage(commandChunkStream, 0, RtmpMessages::commandType, 0,
                      RtmpMessages::fcPublishCommand(endpoint_.streamKey));
      sendRTMPMessage(commandChunkStream, 0, RtmpMessages::commandType, 0, RtmpMessages::createStreamCommand());
    } else if (command->transactionId == 4) {  // stream created
      const auto answer = RtmpMessages::createdStreamId(payload);
      if (!answer) return;
      // An answer not ending in a number keeps the current id.
      if (!answer->unchanged) publishStreamID_ = answer->streamId;
      // publish carries transaction 0, so no _result branch above matches it; its outcome is read
      // from onStatus below.
      sendRTMPMessage(publishChunkStream, 0, RtmpMessages::commandType, publishStreamID_,
                      RtmpMessages::publishCommand(endpoint_.streamKey));
    }
    return;
  }

  if (command->name == u"onStatus"_s) {
    // The start test comes first: a start whose description mentions a
    // failure is still a start.
    if (command->text.contains(u"NetStream.Publish.Start"_s)) {
      // Each start reopens the key-frame gate before the headers go out and a key frame is asked
      // for, so no delta frame goes out ahead of a key frame.
      reconnectAttempts_ = 0;
      isPublishingReady_ = true;
      awaitingKeyframe_ = true;
      publishSetupDeadline_.cancel();
      updateQuality({LiveSignalQuality::State::good});
      flushInitialSessionHeadersIfPossible();
      if (onRequestImmediateKeyframe) onRequestImmediateKeyframe();
    } else if (command->text.contains(u"Rejected"_s) || command->text.contains(u"BadName"_s) ||
               command->text.contains(u"Failed"_s)) {
      failFinally(LiveSignalQuality::failed(::tr(u"스트림 키 확인 필요"_s, u"Invalid Stream Key"_s)));
    }
    return;
  }

  // An _error, unlike a rejected status, counts as a lost link and goes through the retry count.
  if (command->name == u"_error"_s) scheduleReconnectOrFail(u"RTMP Error"_s);
}

void RTMPPublisherClient::sendRTMPMessage(uint8_t csid, uint32_t timestampMs, uint8_t msgTypeID,
                                          uint32_t msgStreamID, const QByteArray& payload) {
  sendRaw(RtmpChunks::message(csid, timestampMs, msgTypeID, msgStreamID, payload));
}

void RTMPPublisherClient::sendAcknowledgement(uint32_t totalBytes) {
  sendRTMPMessage(controlChunkStream, 0, RtmpMessages::acknowledgementType, 0,
                  RtmpMessages::uint32Payload(totalBytes));
}
