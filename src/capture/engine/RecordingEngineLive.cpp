// The visual options and the hand-off of a broadcast to a running session.
#include "capture/engine/RecordingEngine.h"

#include "capture/engine/EngineOptions.h"
#include "capture/engine/SessionBroadcast.h"

void RecordingEngine::updateLiveVisualOptions(const VisualOptions& visual) {
  // Each frame's options snapshot picks this up.
  options_->change([&](EngineOptions::Values& options) { options.visual = visual; });
  if (!components_.webcam) return;
  // The webcam, when there is one, is started or stopped to match the option.
  if (visual.webcamEnabled) {
    components_.webcam->start();
  } else {
    components_.webcam->stop();
  }
}

RecordingEngine::VisualOptions RecordingEngine::visualOptions() const {
  return options_->snapshot().visual;
}

std::optional<AppError> RecordingEngine::attachLiveBroadcastToRunningSession(const LiveStreamConfig& config) {
  return broadcast_->join(config);
}

// Only the broadcast ends; the recording session keeps running.
void RecordingEngine::detachLiveBroadcastOnly() { broadcast_->stop(); }

bool RecordingEngine::isLiveBroadcastRunning() const { return broadcast_->isRunning(); }
