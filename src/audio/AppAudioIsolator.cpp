#include "audio/AppAudioIsolator.h"

#include "audio/IsolationRouting.h"
#include "audio/RepeatingTimer.h"

#include <QDebug>

#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace {

constexpr float silentListenVolume = 0.008f;
constexpr float gainStep = 0.025f;
constexpr std::chrono::milliseconds warmUpPoll(10);
const QString tapName = QStringLiteral("Brivora Lecture Isolator");

}  // namespace

AppAudioIsolator::AppAudioIsolator(SoundServerControl::Connector connect, Timing timing, ProcessReader readProcesses,
                                   ProblemHandler problemHandler)
    : connect_(std::move(connect)),
      timing_(timing),
      readProcesses_(std::move(readProcesses)),
      problemHandler_(std::move(problemHandler)) {
  post([this] { ensureConnected(); });
}

AppAudioIsolator::~AppAudioIsolator() {
  stop();
  controlQueue_.sync([this] {
    alive_.reset();
    server_.reset();
  });
}

void AppAudioIsolator::logProblem(const QString& problem) { qWarning().noquote() << "Audio isolation:" << problem; }

void AppAudioIsolator::post(std::function<void()> task) {
  controlQueue_.async([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
    if (!alive.expired()) task();
  });
}

void AppAudioIsolator::updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& applicationId,
                                           float listenVolume, bool systemAudioEnabled) {
  std::unique_lock lock(lock_);
  listenVolume_ = std::clamp(listenVolume, 0.0f, 1.0f);
  const int32_t pid = ownerPID.value_or(0);
  const bool desired = listenVolume_ < listenVolumeThreshold && pid > 0 && systemAudioEnabled;
  if (pid == desiredOwnerPID_ && applicationId == desiredApplicationId_ && desired == desiredActive_) return;
  desiredOwnerPID_ = pid;
  desiredApplicationId_ = applicationId;
  desiredActive_ = desired;
  if (isReconcilePending_) return;
  isReconcilePending_ = true;
  lock.unlock();
  post([this] { reconcile(); });
}

void AppAudioIsolator::stop() {
  {
    std::lock_guard lock(lock_);
    desiredOwnerPID_ = 0;
    desiredApplicationId_.reset();
    desiredActive_ = false;
    isReconcilePending_ = false;
  }
  controlQueue_.sync([this] { stopInternal(); });
}

void AppAudioIsolator::setRecordingTapHost(IsolationTapHost* host) {
  const auto handOver = [this, host] {
    if (routing_ || tap_ || listeningCopy_) teardown();
    tapHost_ = host;
  };
  // The engine takes this on while the program starts, when the control
  // queue may still be connecting to the sound server: nothing to wait for
  // there. A host let go must be unused once this returns.
  if (host && !tapHost_) {
    post(handOver);
  } else {
    controlQueue_.sync(handOver);
  }
}

// From any thread; however many requests come while one waits, one runs.
void AppAudioIsolator::requestRefresh() {
  if (isRefreshPending_.exchange(true)) return;
  post([this] {
    isRefreshPending_ = false;
    refresh();
  });
}

void AppAudioIsolator::reconcile() {
  bool desired = false;
  int32_t pid = 0;
  std::optional<QString> applicationId;
  {
    std::lock_guard lock(lock_);
    desired = desiredActive_;
    pid = desiredOwnerPID_;
    applicationId = desiredApplicationId_;
    isReconcilePending_ = false;
  }
  if (!desired || pid <= 0) {
    stopInternal();
    return;
  }
  if (isActive_ && pid == activeOwnerPID_ && applicationId == activeApplicationId_) {
    refresh();
    return;
  }
  stopInternal();
  activeOwnerPID_ = pid;
  activeApplicationId_ = applicationId;
  rescanTimer_ =
      std::make_unique<RepeatingTimer>(timing_.firstRescan, timing_.rescanInterval, [this] { requestRefresh(); });
  refresh();
}

void AppAudioIsolator::refresh() {
  {
    std::lock_guard lock(lock_);
    if (!desiredActive_) return;
  }
  if (activeOwnerPID_ <= 0 || !ensureConnected()) return;
  std::vector<PlaybackStreamInfo> streams;
  const std::optional<std::set<uint32_t>> application = findApplicationStreams(streams);
  if (!application) return;
  if (routing_) {
    if (!routing_->isIntact()) {
      report(QStringLiteral("The sound routing was changed from outside; building it again"));
      teardown();
    } else if (!tap_->isRunning() || !listeningCopy_->isRunning()) {
      report(QStringLiteral("The sound server stopped the isolated application's streams; building them again"));
      teardown();
    } else {
      if (!routing_->sort(streams, *application).empty())
        report(QStringLiteral("An audio stream of the application cannot be moved: it is heard at full level"));
      return;
    }
  }
  if (!application->empty()) build();
}

bool AppAudioIsolator::ensureConnected() {
  if (server_ && server_->isConnected()) return true;
  // Whatever was made on a lost connection went with it.
  if (routing_ || tap_ || listeningCopy_) teardown();
  server_.reset();
  QString error;
  server_ = connect_(error);
  if (!server_) {
    report(error);
    return false;
  }
  server_->watchChanges([this] { requestRefresh(); });
  IsolationRouting::sweepLeftovers(*server_);
  return true;
}

// The application's streams that play to the default output, or already to
// our sink: those on other outputs are neither heard from the speakers nor
// recorded, and stay where they are.
std::optional<std::set<uint32_t>> AppAudioIsolator::findApplicationStreams(std::vector<PlaybackStreamInfo>& streams) {
  std::optional<std::vector<PlaybackStreamInfo>> listed = server_->playbackStreams();
  const std::optional<QString> output = server_->defaultSink();
  if (!listed || !output) return std::nullopt;
  streams = std::move(*listed);
  std::set<uint32_t> application = AudioProcessMatcher::matchingStreams(
      activeOwnerPID_, activeApplicationId_, streams, readProcesses_(), static_cast<int32_t>(getpid()));
  std::erase_if(application, [&](uint32_t index) {
    const auto stream = std::find_if(streams.begin(), streams.end(),
                                     [index](const PlaybackStreamInfo& info) { return info.index == index; });
    return stream == streams.end() ||
           (stream->sinkName != *output && stream->sinkName != IsolationRouting::isolatedSinkName);
  });
  return application;
}

void AppAudioIsolator::build() {
  routing_ = std::make_unique<IsolationRouting>(*server_);
  QString error;
  if (!routing_->load(error)) {
    routing_.reset();
    report(error);
    return;
  }
  if (!openStreams()) {
    teardown();
    return;
  }
  if (!warmUp()) {
    teardown();
    if (stillWanted()) report(QStringLiteral("The private output delivered no sound in time"));
    return;
  }
  // Sorted as they are now: the application may have changed while waiting.
  std::vector<PlaybackStreamInfo> streams;
  const std::optional<std::set<uint32_t>> application = findApplicationStreams(streams);
  if (!application || application->empty()) {
    teardown();
    return;
  }
  // The bridges start empty: what the tap wrote during the warm-up was
  // silence and would only delay the application against the rest.
  resetBridges();
  isActive_ = true;
  const std::vector<uint32_t> refused = routing_->sort(streams, *application);
  if (!refused.empty()) {
    teardown();
    report(QStringLiteral("An audio stream of the application cannot be moved"));
    return;
  }
  lastProblem_.clear();
}

// Opens the taps and the listening copy; reports what cannot be opened.
bool AppAudioIsolator::openStreams() {
  {
    // The listening copy starts at the set level, without a fade.
    std::lock_guard lock(lock_);
    smoothedGain_ = listenVolume_;
  }
  QString error;
  tap_ = server_->recordSource(
      IsolationRouting::monitorOf(IsolationRouting::isolatedSinkName), tapName,
      [this](std::span<const float> block) { handleTapBlock(block); }, error);
  if (!tap_) {
    report(QStringLiteral("The private output cannot be recorded: %1").arg(error));
    return false;
  }
  IsolationTapHost* host = tapHost_;
  if (host && !host->openTap(
                  IsolationRouting::monitorOf(IsolationRouting::isolatedSinkName),
                  tapName + QStringLiteral(" (recording)"),
                  [this](std::span<const float> block) { recordingBridge_.write(block); }, error)) {
    report(QStringLiteral("The private output cannot be recorded: %1").arg(error));
    return false;
  }
  listeningCopy_ = server_->playToSink(
      routing_->realOutput(), tapName + QStringLiteral(" (listening copy)"),
      [this](std::span<float> block) { renderListeningCopy(block); }, error);
  if (!listeningCopy_) {
    report(QStringLiteral("The listening copy cannot be played, so the application is left as it was: %1").arg(error));
    return false;
  }
  return true;
}

// A new null sink renders 2 s ahead until it first notices a listener, and
// its monitor delivers nothing meanwhile; later it serves within
// milliseconds. The application moves onto it only once it does, or its
// first second or two would be lost. Stops early when isolation is no
// longer wanted.
bool AppAudioIsolator::warmUp() {
  const auto deadline = std::chrono::steady_clock::now() + timing_.warmUpLimit;
  IsolationTapHost* host = tapHost_;
  while (!tap_->hasFlowed() || (host && !host->isTapReady())) {
    if (std::chrono::steady_clock::now() >= deadline || !stillWanted()) return false;
    std::this_thread::sleep_for(warmUpPoll);
  }
  return true;
}

bool AppAudioIsolator::stillWanted() {
  std::lock_guard lock(lock_);
  return desiredActive_ && desiredOwnerPID_ == activeOwnerPID_ && desiredApplicationId_ == activeApplicationId_;
}

// The streams go back while our listening copy still plays and the recording
// still reads the tap, until what the application played before it went
// back has passed through both; our sink goes last.
void AppAudioIsolator::teardown() {
  if (routing_) routing_->restore();
  if (isActive_ && tap_ && server_ && server_->isConnected()) std::this_thread::sleep_for(timing_.drainTime);
  listeningCopy_.reset();
  tap_.reset();
  if (IsolationTapHost* host = tapHost_) host->closeTap();
  isActive_ = false;
  resetBridges();
  if (routing_) routing_->unload();
  routing_.reset();
}

void AppAudioIsolator::stopInternal() {
  rescanTimer_.reset();
  teardown();
  activeOwnerPID_ = 0;
  activeApplicationId_.reset();
  lastProblem_.clear();
}

void AppAudioIsolator::report(const QString& problem) {
  if (problem == lastProblem_) return;
  lastProblem_ = problem;
  if (problemHandler_) problemHandler_(problem);
}

void AppAudioIsolator::resetBridges() {
  recordingBridge_.reset();
  listeningBridge_.reset();
}

void AppAudioIsolator::handleTapBlock(std::span<const float> interleaved) {
  if (!tapHost_) recordingBridge_.write(interleaved);
  listeningBridge_.write(interleaved);
}

void AppAudioIsolator::renderListeningCopy(std::span<float> interleaved) {
  float listenVolume = 0.0f;
  {
    std::lock_guard lock(lock_);
    listenVolume = listenVolume_;
  }
  listeningBridge_.read(interleaved);
  smoothedGain_ = applyListeningGain(interleaved, listenVolume, smoothedGain_);
}

float AppAudioIsolator::applyListeningGain(std::span<float> interleaved, float listenVolume, float gain) {
  const float target = listenVolume <= silentListenVolume ? 0.0f : listenVolume;
  for (size_t k = 0; k + 1 < interleaved.size(); k += 2) {
    gain += (target - gain) * gainStep;
    interleaved[k] *= gain;
    interleaved[k + 1] *= gain;
  }
  return gain;
}
