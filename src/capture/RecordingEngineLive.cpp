// The visual options and the hand-off of a broadcast to a running session.
#include "capture/RecordingEngine.h"

#include "core/Localization.h"
#include "core/ScreenCoordConverter.h"
#include "live/LiveBroadcast.h"

#include <cmath>

using namespace Qt::StringLiterals;

// The options are stored under stateLock_ first and the webcam is started or stopped outside it;
// without a webcam component only the stored options change.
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

// The width is capped at 1920 and the height scaled to keep the aspect ratio: 2560 × 1440 gives
// 1920 × 1080; max with 1 keeps a zero capture width from dividing by zero.
QSize RecordingEngine::liveSize(int captureWidth, int captureHeight) {
  const int w = std::min(captureWidth, 1920);
  const double h = std::round(static_cast<double>(w) / std::max(captureWidth, 1) * captureHeight);
  return {ScreenCoordConverter::makeEvenDimension(w, 320), ScreenCoordConverter::makeEvenDimension(h, 180)};
}

// The audio-only session is rejected first with code 3, then a missing coordinator with code 2;
// the size and frame rate come from one options snapshot.
std::optional<AppError> RecordingEngine::attachLiveBroadcastToRunningSession(const LiveStreamConfig& config) {
  const Options options = optionsSnapshot();
  if (options.sessionIsAudioOnly) {
    return AppError{u"BrivoraLive"_s, 3,
                    ::tr(u"오디오 전용(.m4a) 녹화에는 라이브 송출을 붙일 수 없습니다. 녹화를 멈춘 뒤 라이브를 시작해 주세요."_s,
                         u"A live broadcast can't join an audio-only (.m4a) recording. Stop the recording, then go live."_s)};
  }
  const QSize live = liveSize(options.sessionWidth, options.sessionHeight);
  if (!components_.liveCoordinator) return AppError{u"BrivoraLive"_s, 2, u"H.264 하드웨어 인코더 초기화 실패"_s};
  return components_.liveCoordinator->startBroadcast(config, live.width(), live.height(), options.sessionFPS);
}

// Stops only the broadcast; the recording goes on, and without a coordinator nothing happens.
void RecordingEngine::detachLiveBroadcastOnly() {
  if (components_.liveCoordinator) components_.liveCoordinator->stopBroadcast();
}

bool RecordingEngine::isLiveBroadcastRunning() const { return liveRunning(); }
