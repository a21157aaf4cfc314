/*
 * Runs a session's live broadcast through an optional LiveBroadcast coordinator, scaled by
 * liveSize. noteSession stores a snapshot of the capture under captureLock_, and join reads it
 * later to size a broadcast added to a running session. Pictures and sound are forwarded straight
 * to the coordinator.
 */
#include "capture/engine/SessionBroadcast.h"

#include "core/Localization.h"
#include "core/ScreenCoordConverter.h"
#include "live/LiveBroadcast.h"
#include "live/LiveTexts.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

SessionBroadcast::SessionBroadcast(LiveBroadcast* coordinator) : coordinator_(coordinator) {}

// For example, 2560 × 1440 gives w = 1920 and h = round(1920 / 2560 × 1440) = 1080, so 1920 ×
// 1080; 1280 × 720 stays 1280 × 720. The max with 1 keeps a zero width from dividing by zero.
QSize SessionBroadcast::liveSize(int captureWidth, int captureHeight) {
  const int w = std::min(captureWidth, 1920);
  const double h = std::round(static_cast<double>(w) / std::max(captureWidth, 1) * captureHeight);
  return {ScreenCoordConverter::makeEvenDimension(w, 320), ScreenCoordConverter::makeEvenDimension(h, 180)};
}

void SessionBroadcast::noteSession(int captureWidth, int captureHeight, int fps, bool audioOnly) {
  std::lock_guard lock(captureLock_);
  capture_ = {captureWidth, captureHeight, fps, audioOnly};
}

std::optional<AppError> SessionBroadcast::start(const LiveStreamConfig& config, int captureWidth, int captureHeight,
                                                int fps) {
  // With no coordinator there is no encoder, so a fixed error is returned.
  if (!coordinator_) return LiveTexts::videoEncoderUnavailable();
  const QSize live = liveSize(captureWidth, captureHeight);
  return coordinator_->startBroadcast(config, live.width(), live.height(), fps);
}

std::optional<AppError> SessionBroadcast::join(const LiveStreamConfig& config) {
  Capture capture;
  {
    std::lock_guard lock(captureLock_);
    // Copied under the lock and released before start, so starting the broadcast never holds
    // captureLock_.
    capture = capture_;
  }
  // An audio-only session has only a token picture, so joining it is refused with code 3.
  if (capture.isAudioOnly) {
    return AppError{u"BrivoraLive"_s, 3,
                    ::tr(u"오디오 전용(.m4a) 녹화에는 라이브 송출을 붙일 수 없습니다. 녹화를 멈춘 뒤 라이브를 시작해 주세요."_s,
                         u"A live broadcast can't join an audio-only (.m4a) recording. Stop the recording, then go live."_s)};
  }
  return start(config, capture.width, capture.height, capture.fps);
}

void SessionBroadcast::stop() {
  if (coordinator_) coordinator_->stopBroadcast();
}

bool SessionBroadcast::isRunning() const { return coordinator_ && coordinator_->isRunning(); }

void SessionBroadcast::sendPicture(const PixelBufferRef& picture, MediaTime time) {
  coordinator_->submitVideoPixelBuffer(picture, time);
}

void SessionBroadcast::sendSound(std::span<const uint8_t> interleavedPCM16, MediaTime time) {
  coordinator_->submitInterleavedPCM16(interleavedPCM16, time);
}
