// The visual options and the hand-off of a broadcast to a running session.
#include "capture/engine/RecordingEngine.h"

#include "core/Localization.h"
#include "core/ScreenCoordConverter.h"
#include "live/LiveBroadcast.h"
#include "live/LiveTexts.h"

#include <cmath>

using namespace Qt::StringLiterals;

void RecordingEngine::updateLiveVisualOptions(const VisualOptions& visual) {
  {
    std::lock_guard lock(stateLock_);
    options_.visual = visual;
  }
  if (!components_.webcam) return;
  if (visual.webcamEnabled) {
    components_.webcam->start();
  } else {
    components_.webcam->stop();
  }
}

RecordingEngine::VisualOptions RecordingEngine::visualOptions() const {
  std::lock_guard lock(stateLock_);
  return options_.visual;
}

QSize RecordingEngine::liveSize(int captureWidth, int captureHeight) {
  const int w = std::min(captureWidth, 1920);
  const double h = std::round(static_cast<double>(w) / std::max(captureWidth, 1) * captureHeight);
  return {ScreenCoordConverter::makeEvenDimension(w, 320), ScreenCoordConverter::makeEvenDimension(h, 180)};
}

std::optional<AppError> RecordingEngine::attachLiveBroadcastToRunningSession(const LiveStreamConfig& config) {
  const Options options = optionsSnapshot();
  if (options.sessionIsAudioOnly) {
    return AppError{u"BrivoraLive"_s, 3,
                    ::tr(u"오디오 전용(.m4a) 녹화에는 라이브 송출을 붙일 수 없습니다. 녹화를 멈춘 뒤 라이브를 시작해 주세요."_s,
                         u"A live broadcast can't join an audio-only (.m4a) recording. Stop the recording, then go live."_s)};
  }
  return startLiveBroadcast(config, options.sessionWidth, options.sessionHeight, options.sessionFPS);
}

std::optional<AppError> RecordingEngine::startLiveBroadcast(const LiveStreamConfig& config, int captureWidth,
                                                            int captureHeight, int fps) {
  // Without a coordinator there is no encoder to run the broadcast.
  if (!components_.liveCoordinator) return LiveTexts::videoEncoderUnavailable();
  const QSize live = liveSize(captureWidth, captureHeight);
  return components_.liveCoordinator->startBroadcast(config, live.width(), live.height(), fps);
}

void RecordingEngine::detachLiveBroadcastOnly() {
  if (components_.liveCoordinator) components_.liveCoordinator->stopBroadcast();
}

bool RecordingEngine::isLiveBroadcastRunning() const { return liveRunning(); }
