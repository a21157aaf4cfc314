// Publishing: the metadata and sequence headers a player needs first, then
// audio and video with back-pressure.
#include "live/RTMPPublisherClient.h"

#include "live/RtmpMessages.h"

namespace {

// Metadata and the AAC header share this chunk stream with the audio tags; video and its AVC
// header use chunk stream 6.
constexpr uint8_t audioAndDataChunkStream = 4;
constexpr uint8_t videoChunkStream = 6;

}  // namespace

void RTMPPublisherClient::configureMetadata(int width, int height, int fps, int videoKbps, bool withAudio) {
  queue_->async([this, width, height, fps, videoKbps, withAudio] {
    // Only stored here; a later flush of the session headers sends it.
    cachedMetadataPayload_ = RtmpMessages::metadata(width, height, fps, videoKbps, withAudio);
  });
}

void RTMPPublisherClient::updateSequenceHeaders(std::optional<QByteArray> avcHeader,
                                                std::optional<QByteArray> aacHeader) {
  queue_->async([this, avcHeader = std::move(avcHeader), aacHeader = std::move(aacHeader)] {
    if (avcHeader) cachedAVCSequenceHeader_ = avcHeader;
    if (aacHeader) cachedAACSequenceHeader_ = aacHeader;
    // A header arriving after the publish start goes out at once instead of waiting for the next
    // media tag.
    if (isPublishingReady_ && !sentHeadersForCurrentSession_) flushInitialSessionHeadersIfPossible();
  });
}

// Until the first AVC header exists every flush sends the metadata and the
// AAC header again; once it went out, none of the three goes again on this
// connection.
void RTMPPublisherClient::flushInitialSessionHeadersIfPossible() {
  if (!isPublishingReady_ || sentHeadersForCurrentSession_) return;
  if (cachedMetadataPayload_) {
    sendRTMPMessage(audioAndDataChunkStream, 0, RtmpMessages::dataType, publishStreamID_, *cachedMetadataPayload_);
  }
  if (cachedAVCSequenceHeader_) {
    sendRTMPMessage(videoChunkStream, 0, RtmpMessages::videoType, publishStreamID_, *cachedAVCSequenceHeader_);
  }
  if (cachedAACSequenceHeader_) {
    sendRTMPMessage(audioAndDataChunkStream, 0, RtmpMessages::audioType, publishStreamID_, *cachedAACSequenceHeader_);
  }
  if (cachedAVCSequenceHeader_) sentHeadersForCurrentSession_ = true;
}

void RTMPPublisherClient::sendVideoTag(QByteArray flvVideoPayload, uint32_t timestampMs, bool isKeyframe) {
  queue_->async([this, payload = std::move(flvVideoPayload), timestampMs, isKeyframe] {
    if (!isPublishingReady_) return;
    // The headers go before the frame, even one dropped below, so a player has them ahead of any
    // media on this connection.
    flushInitialSessionHeadersIfPossible();
    // E.g. after a publish start, delta frames are discarded until a key frame comes; that frame
    // clears the flag until the next start sets it again.
    if (awaitingKeyframe_ && !isKeyframe) return;
    awaitingKeyframe_ = false;
    int64_t waiting = 0;
    LiveSignalQuality quality;
    {
      std::lock_guard lock(statsLock_);
      waiting = pendingSendBytes_;
      quality = quality_;
    }
    // E.g. with 2,000,000 bytes waiting a delta frame is dropped and the quality turns congested;
    // a key frame is sent at any backlog.
    if (waiting > videoDropThreshold && !isKeyframe) {
      updateQuality({LiveSignalQuality::State::congested});
      return;
    }
    // Between 600,000 and 1,800,000 waiting bytes a congested state stays congested; only a frame
    // sent below 600,000 reports good, and other states are left alone.
    if (waiting < congestionClearedBelow && quality.state == LiveSignalQuality::State::congested) {
      updateQuality({LiveSignalQuality::State::good});
    }
    sendRTMPMessage(videoChunkStream, timestampMs, RtmpMessages::videoType, publishStreamID_, payload);
  });
}

void RTMPPublisherClient::sendAudioTag(QByteArray flvAudioPayload, uint32_t timestampMs) {
  queue_->async([this, payload = std::move(flvAudioPayload), timestampMs] {
    if (!isPublishingReady_) return;
    flushInitialSessionHeadersIfPossible();
    int64_t waiting = 0;
    {
      std::lock_guard lock(statsLock_);
      waiting = pendingSendBytes_;
    }
    // Audio never changes the quality.
    if (waiting > audioDropThreshold) return;
    // Audio is dropped only above 2,500,000 waiting bytes, later than delta video at 1,800,000.
    sendRTMPMessage(audioAndDataChunkStream, timestampMs, RtmpMessages::audioType, publishStreamID_, payload);
  });
}
