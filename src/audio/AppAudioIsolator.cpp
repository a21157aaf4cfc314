#include "audio/AppAudioIsolator.h"

#include "audio/IsolationRouting.h"
#include "audio/RepeatingTimer.h"

#include <QDebug>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

namespace {

constexpr float silentListenVolume = 0.008f;
constexpr float gainStep = 0.025f;
// Frames handled at once by the real-time handlers, on their stack.
constexpr size_t chunkFrames = 512;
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

void AppAudioIsolator::updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& bundleID,
                                           float listenVolume, bool systemAudioEnabled) {
  std::unique_lock lock(lock_);
  listenVolume_ = std::clamp(listenVolume, 0.0f, 1.0f);
  const int32_t pid = ownerPID.value_or(0);
  const bool desired = listenVolume_ < listenVolumeThreshold && pid > 0 && systemAudioEnabled;
  if (pid == desiredOwnerPID_ && bundleID == desiredBundleID_ && desired == desiredActive_) return;
  desiredOwnerPID_ = pid;
  desiredBundleID_ = bundleID;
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
    desiredBundleID_.reset();
    desiredActive_ = false;
    isReconcilePending_ = false;
  }
  controlQueue_.sync([this] { stopInternal(); });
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
  std::optional<QString> bundleID;
  {
    std::lock_guard lock(lock_);
    desired = desiredActive_;
    pid = desiredOwnerPID_;
    bundleID = desiredBundleID_;
    isReconcilePending_ = false;
  }
  if (!desired || pid <= 0) {
    stopInternal();
    return;
  }
  if (isActive_ && pid == activeOwnerPID_ && bundleID == activeBundleID_) {
    refresh();
    return;
  }
  stopInternal();
  activeOwnerPID_ = pid;
  activeBundleID_ = bundleID;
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
      for (uint32_t refused : routing_->sort(streams, *application))
        if (application->contains(refused))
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

std::optional<std::set<uint32_t>> AppAudioIsolator::findApplicationStreams(std::vector<PlaybackStreamInfo>& streams) {
  std::optional<std::vector<PlaybackStreamInfo>> listed = server_->playbackStreams();
  if (!listed) return std::nullopt;
  streams = std::move(*listed);
  return AudioProcessMatcher::matchingStreams(activeOwnerPID_, activeBundleID_, streams, readProcesses_(),
                                              static_cast<int32_t>(getpid()));
}

void AppAudioIsolator::build() {
  routing_ = std::make_unique<IsolationRouting>(*server_);
  QString error;
  if (!routing_->load(error)) {
    routing_.reset();
    report(error);
    return;
  }
  std::unique_ptr<ServerAudioStream> othersProbe = openStreams();
  if (!othersProbe) {
    teardown();
    return;
  }
  if (!warmUp(*tap_, *othersProbe)) {
    teardown();
    if (stillWanted()) report(QStringLiteral("The private outputs delivered no sound in time"));
    return;
  }
  othersProbe.reset();
  // Sorted as they are now: the application may have changed while waiting.
  std::vector<PlaybackStreamInfo> streams;
  const std::optional<std::set<uint32_t>> application = findApplicationStreams(streams);
  if (!application || application->empty()) {
    teardown();
    return;
  }
  // The rings start empty: what the tap wrote during the warm-up was silence
  // and would only delay the application against the rest of the system.
  resetRings();
  isActive_ = true;
  if (!routing_->switchOver(streams, *application, error)) {
    teardown();
    report(error);
    return;
  }
  lastProblem_.clear();
}

// Opens the tap, the listening copy and, returned, a probe of the others'
// sink; reports what cannot be opened.
std::unique_ptr<ServerAudioStream> AppAudioIsolator::openStreams() {
  {
    // The listening copy starts at the set level, without a fade.
    std::lock_guard lock(lock_);
    smoothedGain_ = listenVolume_;
  }
  // Both private sinks must be delivering before anything is moved onto them,
  // or the first second or two of sound would be lost (see warmUp).
  QString error;
  tap_ = server_->recordSource(
      IsolationRouting::monitorOf(IsolationRouting::isolatedSinkName), tapName,
      [this](std::span<const float> block) { handleTapBlock(block); }, error);
  std::unique_ptr<ServerAudioStream> othersProbe;
  if (tap_) {
    othersProbe = server_->recordSource(
        IsolationRouting::monitorOf(IsolationRouting::othersSinkName), tapName + QStringLiteral(" (warming up)"),
        [](std::span<const float>) {}, error);
  }
  if (!othersProbe) {
    report(QStringLiteral("The private outputs cannot be recorded: %1").arg(error));
    return nullptr;
  }
  listeningCopy_ = server_->playToSink(
      routing_->realOutput(), tapName + QStringLiteral(" (listening copy)"),
      [this](std::span<float> block) { renderListeningCopy(block); }, error);
  if (!listeningCopy_) {
    report(QStringLiteral("The listening copy cannot be played, so the application is left as it was: %1").arg(error));
    return nullptr;
  }
  return othersProbe;
}

// A new null sink renders 2 s ahead until it first notices a listener, and
// its monitor delivers nothing meanwhile; later listeners are served within
// milliseconds. Stops early when isolation is no longer wanted.
bool AppAudioIsolator::warmUp(const ServerAudioStream& tap, const ServerAudioStream& others) {
  const auto deadline = std::chrono::steady_clock::now() + timing_.warmUpLimit;
  while (!(tap.hasFlowed() && others.hasFlowed())) {
    if (std::chrono::steady_clock::now() >= deadline || !stillWanted()) return false;
    std::this_thread::sleep_for(warmUpPoll);
  }
  return true;
}

bool AppAudioIsolator::stillWanted() {
  std::lock_guard lock(lock_);
  return desiredActive_ && desiredOwnerPID_ == activeOwnerPID_ && desiredBundleID_ == activeBundleID_;
}

// The streams go back while our listening copy still plays, so the user never
// loses the application for a moment; our modules go last.
void AppAudioIsolator::teardown() {
  if (routing_) routing_->restore();
  listeningCopy_.reset();
  tap_.reset();
  isActive_ = false;
  resetRings();
  if (routing_) routing_->unload();
  routing_.reset();
}

void AppAudioIsolator::stopInternal() {
  rescanTimer_.reset();
  teardown();
  activeOwnerPID_ = 0;
  activeBundleID_.reset();
  lastProblem_.clear();
}

void AppAudioIsolator::report(const QString& problem) {
  if (problem == lastProblem_) return;
  lastProblem_ = problem;
  if (problemHandler_) problemHandler_(problem);
}

void AppAudioIsolator::resetRings() {
  for (FloatRingBuffer* ring : {&recLeftRing_, &recRightRing_, &monLeftRing_, &monRightRing_}) ring->reset();
}

void AppAudioIsolator::handleTapBlock(std::span<const float> interleaved) {
  std::array<float, chunkFrames> left, right;
  for (size_t start = 0; start + 1 < interleaved.size(); start += 2 * chunkFrames) {
    const size_t frames = std::min(chunkFrames, (interleaved.size() - start) / 2);
    for (size_t k = 0; k < frames; ++k) {
      left[k] = interleaved[start + 2 * k];
      right[k] = interleaved[start + 2 * k + 1];
    }
    const std::span<const float> leftBlock(left.data(), frames), rightBlock(right.data(), frames);
    recLeftRing_.write(leftBlock);
    recRightRing_.write(rightBlock);
    monLeftRing_.write(leftBlock);
    monRightRing_.write(rightBlock);
  }
}

void AppAudioIsolator::renderListeningCopy(std::span<float> interleaved) {
  float listenVolume = 0.0f;
  {
    std::lock_guard lock(lock_);
    listenVolume = listenVolume_;
  }
  std::array<float, chunkFrames> left, right;
  for (size_t start = 0; start + 1 < interleaved.size(); start += 2 * chunkFrames) {
    const size_t frames = std::min(chunkFrames, (interleaved.size() - start) / 2);
    monLeftRing_.read({left.data(), frames});
    monRightRing_.read({right.data(), frames});
    smoothedGain_ = applyListeningGain({left.data(), frames}, {right.data(), frames},
                                       interleaved.subspan(start, 2 * frames), listenVolume, smoothedGain_);
  }
}

float AppAudioIsolator::applyListeningGain(std::span<const float> left, std::span<const float> right,
                                           std::span<float> interleaved, float listenVolume, float gain) {
  const float target = listenVolume <= silentListenVolume ? 0.0f : listenVolume;
  const size_t frames = std::min({left.size(), right.size(), interleaved.size() / 2});
  for (size_t k = 0; k < frames; ++k) {
    gain += (target - gain) * gainStep;
    interleaved[2 * k] = gain * left[k];
    interleaved[2 * k + 1] = gain * right[k];
  }
  return gain;
}
