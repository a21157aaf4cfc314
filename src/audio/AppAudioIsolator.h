#pragma once

#include "audio/AudioIsolation.h"
#include "audio/AudioProcessMatcher.h"
#include "audio/ClockBridge.h"
#include "core/SerialQueue.h"
#include "platform/sound/SoundServerControl.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>

class IsolationRouting;
class RepeatingTimer;

struct AppAudioIsolatorTiming {
  std::chrono::milliseconds firstRescan{600};
  std::chrono::milliseconds rescanInterval{800};
  // A new private sink can take 2 s to deliver its first sound.
  std::chrono::milliseconds warmUpLimit{3000};
  // How long the tap and the bridges take to pass on what the application
  // played before it went back to the real output.
  std::chrono::milliseconds drainTime{80};
};

// Isolates the application of the recorded window: its streams are recorded
// at full level through the recording bridge and heard at the listening
// volume, through the routing described in IsolationRouting.h.
//
// States: Idle (nothing installed); Watching (an owner is set and rescanned,
// but its application has played nothing to the default output yet, or
// building failed, which the next rescan tries again); Active (routing built, isActive() true). Once
// built, the routing stays until the target changes or isolation is no
// longer wanted, also while the application is quiet: building it again
// would cost a new private sink's warm-up, during which the application is
// heard at full level.
//
// Everything but the two real-time handlers runs on the control queue.
class AppAudioIsolator : public AudioIsolation {
 public:
  using ProcessReader = std::function<AudioProcessMatcher::ProcessTable()>;
  // Told what went wrong, on the control queue; each problem once in a row.
  using ProblemHandler = std::function<void(const QString& problem)>;

  using Timing = AppAudioIsolatorTiming;

  // Connects through `connect` on the control queue, and then sweeps what an
  // earlier run of the program may have left on the server. Problems go to
  // the log unless a handler is given.
  explicit AppAudioIsolator(
      SoundServerControl::Connector connect, Timing timing = {},
      ProcessReader readProcesses = [] { return AudioProcessMatcher::ProcessTable::read(); },
      ProblemHandler problemHandler = logProblem);
  ~AppAudioIsolator() override;

  void updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& applicationId, float listenVolume,
                           bool systemAudioEnabled) override;
  // Returns once everything is put back; not from the control queue.
  void stop() override;
  bool isActive() const override { return isActive_; }
  ClockBridge& recordingBridge() override { return recordingBridge_; }
  // Takes down what was built; the next rescan builds it through the new host.
  void setRecordingTapHost(IsolationTapHost* host) override;

  // Turns a block of the application's sound, in place, into what the user
  // hears: the gain glides towards the listening volume (silence at 0.008
  // and below) by 1/40 of the distance per frame, so a slider move never
  // clicks. Returns the gain reached.
  static float applyListeningGain(std::span<float> interleaved, float listenVolume, float gain);

 private:
  static void logProblem(const QString& problem);

  // From any thread.
  void post(std::function<void()> task);
  void requestRefresh();
  // On the control queue.
  void reconcile();
  void refresh();
  bool ensureConnected();
  std::optional<std::set<uint32_t>> findApplicationStreams(std::vector<PlaybackStreamInfo>& streams);
  void build();
  bool openStreams();
  bool warmUp();
  bool stillWanted();
  void teardown();
  void stopInternal();
  void report(const QString& problem);
  void resetBridges();

  // Real-time handlers, on the server connection's thread. The own tap
  // feeds the listening copy, and the recording too when no host records
  // the private output for it.
  void handleTapBlock(std::span<const float> interleaved);
  void renderListeningCopy(std::span<float> interleaved);

  const SoundServerControl::Connector connect_;
  const Timing timing_;
  const ProcessReader readProcesses_;
  const ProblemHandler problemHandler_;

  // Reserves for a busy machine, which can hold up a server connection's
  // thread for 20 ms and more. The recording's bridge starts at 100 ms, as
  // late as the system audio's other applications are held back
  // (PulseSystemAudioStream), so that the isolated one stays in step with
  // them; its tap is on the reader's connection (IsolationTapHost), so the
  // reserve has only to cover the two outputs rendering at other moments.
  // The listening copy's reader and the own tap share one connection: 40 ms,
  // so that the user hears the application little later than its picture.
  ClockBridge recordingBridge_{
      ClockBridge::Timing{.primeFrames = 4'800, .lowWaterFrames = 2'400, .highWaterFrames = 9'600}};
  ClockBridge listeningBridge_{
      ClockBridge::Timing{.primeFrames = 1'920, .lowWaterFrames = 480, .highWaterFrames = 3'840}};

  std::mutex lock_;  // guards the desired state
  int32_t desiredOwnerPID_ = 0;
  std::optional<QString> desiredApplicationId_;
  bool desiredActive_ = false;
  float listenVolume_ = 1.0f;
  bool isReconcilePending_ = false;

  float smoothedGain_ = 1.0f;  // the listening copy's, on its thread
  std::atomic<bool> isActive_ = false;
  // Set on the control queue while nothing is built; read by the own tap.
  std::atomic<IsolationTapHost*> tapHost_ = nullptr;
  std::atomic<bool> isRefreshPending_ = false;

  // Control queue only.
  std::unique_ptr<SoundServerControl> server_;
  std::unique_ptr<IsolationRouting> routing_;
  std::unique_ptr<ServerAudioStream> tap_;
  std::unique_ptr<ServerAudioStream> listeningCopy_;
  std::unique_ptr<RepeatingTimer> rescanTimer_;
  int32_t activeOwnerPID_ = 0;
  std::optional<QString> activeApplicationId_;
  QString lastProblem_;

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // posted work holds it weakly
  SerialQueue controlQueue_{"com.brivora.isolator.control"};
};
