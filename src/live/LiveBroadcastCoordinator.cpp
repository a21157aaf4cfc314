#include "live/LiveBroadcastCoordinator.h"

#include "core/MainQueue.h"
#include "live/FlvPayloads.h"
#include "live/H264AnnexB.h"
#include "live/LiveTexts.h"

#include <QtDebug>

#include <algorithm>
#include <chrono>

namespace {

// A destination that a broadcast can publish to.
struct Destination {
  RtmpEndpoint endpoint;
  StreamingPlatform platform;
};

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

VideoTrackSettings LiveBroadcastCoordinator::videoSettings(int width, int height, int fps, int kbps) {
  VideoTrackSettings settings;
  settings.codec = VideoTrackSettings::Codec::h264;
  settings.width = width;
  settings.height = height;
  settings.averageBitRate =
      std::clamp<int64_t>(static_cast<int64_t>(kbps) * 1000, minimumVideoBitRate, maximumVideoBitRate);
  settings.expectedFrameRate = fps;
  settings.maxKeyFrameInterval = 2 * fps;
  settings.highProfile = false;
  return settings;
}

LiveBroadcastCoordinator::LiveBroadcastCoordinator(Services services) : services_(std::move(services)) {}

LiveBroadcastCoordinator::~LiveBroadcastCoordinator() { stopBroadcast(); }

void LiveBroadcastCoordinator::setStatusHandler(StatusHandler handler) { reporter_->status = std::move(handler); }

void LiveBroadcastCoordinator::setNoticeHandler(NoticeHandler handler) { reporter_->notice = std::move(handler); }

std::optional<AppError> LiveBroadcastCoordinator::startBroadcast(const LiveStreamConfig& config, int width, int height,
                                                                 int fps) {
  stopBroadcast();
  // The first destination must be usable; another one that is not only
  // leaves the broadcast without it.
  std::vector<Destination> destinations;
  for (const LiveDestination& destination : config.destinationsInUse()) {
    std::optional<RtmpEndpoint> endpoint = RtmpEndpoint::parse(destination.serverURL, destination.streamKey);
    if (endpoint) {
      destinations.push_back({*endpoint, destination.platform});
    } else if (destinations.empty()) {
      return LiveTexts::unusableEndpoint();
    }
  }

  auto broadcast = std::make_unique<Broadcast>();
  QString error;
  broadcast->video = services_.encoders.openVideo(videoSettings(width, height, fps, config.videoBitrateKbps), error);
  if (!broadcast->video) {
    qWarning() << "live: the H.264 encoder refused" << width << "x" << height << "at" << fps << "fps:" << error;
    return LiveTexts::videoEncoderUnavailable();
  }
  const uint64_t generation = ++reporter_->generation;
  broadcast->generation = generation;
  broadcast->frameMs = static_cast<uint32_t>(1000 / std::max(fps, 1));
  broadcast->audio = services_.encoders.openAudio({sampleRate, channels, audioBitRate}, error);
  const bool withAudio = broadcast->audio != nullptr;
  if (!withAudio) {
    // No sound header and no sound in the metadata: a player waits for
    // nothing that never comes.
    qWarning() << "live: the AAC encoder could not be started:" << error;
    postNotice(generation, LiveTexts::audioEncoderUnavailable());
  }

  for (const Destination& destination : destinations) {
    std::unique_ptr<RTMPPublisherClient> client = makeClient(destination.endpoint, config, width, height, fps, withAudio);
    if (broadcast->clients.empty()) {
      client->onStateChanged = [this, generation](const LiveSignalQuality& quality) {
        reportStatus(generation, quality, 0);
      };
    } else {
      // Its state never replaces the first destination's; only its failure
      // is told, as a notice.
      client->onStateChanged = [this, generation, platform = destination.platform](const LiveSignalQuality& quality) {
        if (quality.state == LiveSignalQuality::State::failed) {
          postNotice(generation, LiveTexts::secondDestinationFailed(platform, quality.message));
        }
      };
    }
    broadcast->clients.push_back(std::move(client));
  }
  broadcast->bitRate.reset(secondsNow());

  std::vector<RTMPPublisherClient*> clients;
  for (const auto& client : broadcast->clients) clients.push_back(client.get());
  droppedFrames_ = 0;
  encodeQueue_.sync([&] {
    broadcast_ = std::move(broadcast);
    running_ = true;
  });
  for (RTMPPublisherClient* client : clients) client->start();
  return std::nullopt;
}

std::unique_ptr<RTMPPublisherClient> LiveBroadcastCoordinator::makeClient(const RtmpEndpoint& endpoint,
                                                                          const LiveStreamConfig& config, int width,
                                                                          int height, int fps, bool withAudio) {
  auto client = std::make_unique<RTMPPublisherClient>(endpoint, services_.connector, services_.timing);
  // The metadata tells the bit rate asked for, before the encoder's limits.
  client->configureMetadata(width, height, fps, config.videoBitrateKbps, withAudio);
  if (withAudio) client->updateSequenceHeaders(std::nullopt, FlvPayloads::aacSequenceHeader(sampleRate, channels));
  // Publishing (again) starts from a key frame, so the server has one at once.
  client->onRequestImmediateKeyframe = [this] {
    encodeQueue_.async([this] {
      if (broadcast_) broadcast_->forceKeyFrame = true;
    });
  };
  return client;
}

void LiveBroadcastCoordinator::stopBroadcast() {
  std::unique_ptr<Broadcast> ended;
  encodeQueue_.sync([&] {
    running_ = false;
    ended = std::move(broadcast_);
  });
  if (!ended) return;
  // What it reported and is still on its way to the main thread is stale.
  ++reporter_->generation;
  for (const auto& client : ended->clients) client->stop();
  if (droppedFrames_ > 0) {
    qInfo("Live broadcast dropped %d pictures: the encoder fell behind.", droppedFrames_.load());
  }
  // The encoders and the clients go here, off every queue of theirs.
}

void LiveBroadcastCoordinator::submitVideoPixelBuffer(const PixelBufferRef& frame, MediaTime pts) {
  if (!running_ || !frame || !pts.isValid()) return;
  const bool queued = encodeQueue_.tryAsync(1, [this, frame, pts] { encodePicture(*frame, pts); });
  if (!queued) ++droppedFrames_;
}

void LiveBroadcastCoordinator::submitInterleavedPCM16(std::span<const uint8_t> bytes, MediaTime pts) {
  if (!running_ || bytes.empty() || !pts.isValid()) return;
  encodeQueue_.async([this, copy = std::vector<uint8_t>(bytes.begin(), bytes.end()), pts] { encodeSound(copy, pts); });
}

void LiveBroadcastCoordinator::encodePicture(const PixelBuffer& picture, MediaTime pts) {
  Broadcast* broadcast = broadcast_.get();
  if (!broadcast || !broadcast->video) return;
  if (!broadcast->base.isValid()) broadcast->base = pts;
  const uint32_t timestamp = broadcast->pictureTimeline.stamp(LiveTimeline::millisecondsSince(broadcast->base, pts));
  const bool keyFrame = broadcast->forceKeyFrame || keyFrameDue(*broadcast, timestamp);
  broadcast->forceKeyFrame = false;
  // A picture the encoder fails on yields nothing; the next one may work.
  broadcast->video->encode(picture, timestamp, keyFrame,
                           [this, broadcast](const EncodedPicture& encoded) { publishPicture(*broadcast, encoded); });
  sampleBitRate(*broadcast);
}

// x264 counts its key-frame interval in pictures; the stream's clock decides
// too, so that pictures that came late or were dropped never stretch it
// beyond the limit. Half a picture of slack for capture jitter.
bool LiveBroadcastCoordinator::keyFrameDue(const Broadcast& broadcast, uint32_t timestampMs) const {
  if (!broadcast.lastKeyFrameMs) return false;
  const uint32_t since = timestampMs - *broadcast.lastKeyFrameMs;
  return since + broadcast.frameMs + broadcast.frameMs / 2 > maximumKeyFrameSpacingMs;
}

void LiveBroadcastCoordinator::publishPicture(Broadcast& broadcast, const EncodedPicture& encoded) {
  const AvcAccessUnit unit = H264AnnexB::toAvcc(encoded.annexB);
  const auto timestamp = static_cast<uint32_t>(encoded.timestampMs);
  if (encoded.isKeyFrame) {
    broadcast.lastKeyFrameMs = timestamp;
    // Each key frame's parameter sets, so that a new encoder's reach the
    // server with its first picture.
    if (const std::optional<QByteArray> header = FlvPayloads::avcSequenceHeader(unit.sps, unit.pps)) {
      for (const auto& client : broadcast.clients) client->updateSequenceHeaders(*header, std::nullopt);
    }
  }
  if (unit.lengthPrefixed.isEmpty()) return;
  const QByteArray payload = FlvPayloads::avcFrame(unit.lengthPrefixed, encoded.isKeyFrame);
  for (const auto& client : broadcast.clients) client->sendVideoTag(payload, timestamp, encoded.isKeyFrame);
}

void LiveBroadcastCoordinator::encodeSound(const std::vector<uint8_t>& bytes, MediaTime pts) {
  Broadcast* broadcast = broadcast_.get();
  if (!broadcast || !broadcast->audio) return;
  if (!broadcast->base.isValid()) broadcast->base = pts;
  constexpr size_t bytesPerFrame = channels * sizeof(int16_t);
  const auto frames = static_cast<int>(bytes.size() / bytesPerFrame);
  // Players take AAC as one unbroken run of samples: a gap in the sound is
  // filled with silence and sound that repeats a stretch already sent is cut,
  // so that what follows stays with its pictures. Sound from before the
  // stream's first picture is no part of it.
  const int64_t start = (pts - broadcast->base).convertedTo(sampleRate).value();
  const std::optional<AudioTimeline::Placement> placement = broadcast->soundPlacement.place(start, frames);
  if (!placement) return;
  const int64_t firstSample = start + placement->skippedFrames - placement->silenceBefore;
  const int kept = frames - placement->skippedFrames;
  broadcast->audioTimeline.add(placement->silenceBefore + kept,
                               LiveTimeline::millisecondsSince(broadcast->base,
                                                               broadcast->base + MediaTime(firstSample, sampleRate)));
  const auto send = [broadcast](const EncodedSound& encoded) {
    const std::optional<uint32_t> timestamp = broadcast->audioTimeline.timestampOf(encoded.firstSample);
    if (!timestamp || encoded.bytes.isEmpty()) return;
    const QByteArray payload = FlvPayloads::aacFrame(encoded.bytes);
    for (const auto& client : broadcast->clients) client->sendAudioTag(payload, *timestamp);
  };
  const std::vector<int16_t> silence(static_cast<size_t>(LiveAudioTimeline::framesPerPacket) * channels, 0);
  for (int64_t left = placement->silenceBefore; left > 0; left -= LiveAudioTimeline::framesPerPacket) {
    const auto step = static_cast<int>(std::min<int64_t>(left, LiveAudioTimeline::framesPerPacket));
    broadcast->audio->encode(silence.data(), step, send);
  }
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.data()) + placement->skippedFrames * channels;
  broadcast->audio->encode(samples, kept, send);
}

// Sampled while pictures come, over both destinations together.
void LiveBroadcastCoordinator::sampleBitRate(Broadcast& broadcast) {
  int64_t sent = 0;
  for (const auto& client : broadcast.clients) sent += client->totalBytesSent();
  if (const std::optional<int> kbps = broadcast.bitRate.sample(secondsNow(), sent)) {
    reportStatus(broadcast.generation, broadcast.clients.front()->currentQuality(), *kbps);
  }
}

void LiveBroadcastCoordinator::reportStatus(uint64_t generation, const LiveSignalQuality& quality, int kbps) {
  MainQueue::post([weak = std::weak_ptr<Reporter>(reporter_), generation, quality, kbps] {
    const auto reporter = weak.lock();
    if (reporter && reporter->generation == generation && reporter->status) reporter->status(quality, kbps);
  });
}

void LiveBroadcastCoordinator::postNotice(uint64_t generation, const QString& message) {
  MainQueue::post([weak = std::weak_ptr<Reporter>(reporter_), generation, message] {
    const auto reporter = weak.lock();
    if (reporter && reporter->generation == generation && reporter->notice) reporter->notice(message);
  });
}
