/*
 * Runs the shared-engine fixture: harness() makes the static engine on first use and keeps it
 * across the tests of a suite, and TearDownTestSuite destroys it. TearDown stops a session a test
 * left running before the isolated environment's own teardown, and record starts, waits and stops
 * through that same engine.
 */
#include "RecordingTest.h"

#include "EventLoopWait.h"

#include <QElapsedTimer>

// One static for every suite derived from RecordingTest; it is reset at each suite's end, so the
// next suite makes a fresh engine.
std::unique_ptr<EngineHarness> RecordingTest::shared_;

void RecordingTest::TearDownTestSuite() { shared_.reset(); }

void RecordingTest::TearDown() {
  // A test that failed half way must not leave its session to the next one.
  if (shared_ && shared_->isRecording()) shared_->stop();
  IsolatedEnvironment::TearDown();
}

EngineHarness& RecordingTest::harness() {
  // The recorded windows must not get the cursor drawn over them.
  display_.warpPointer(1919, 1079);
  if (!shared_) {
    shared_ = std::make_unique<EngineHarness>();
    // A failed start of the idle monitor is recorded, yet the engine is still kept and returned.
    EXPECT_TRUE(shared_->startIdleMonitor()) << "the idle monitor heard no sound";
  }
  return *shared_;
}

RecordingSessionRequest RecordingTest::windowRequest(uint32_t window, const QString& path) {
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::window;
  request.selectedWindowID = window;
  request.outputPath = path;
  return request;
}

std::optional<QString> RecordingTest::record(const RecordingSessionRequest& request, std::chrono::milliseconds duration,
                                             double* recorded) {
  EngineHarness& engine = harness();
  if (const auto error = engine.start(request)) {
    ADD_FAILURE() << "the recording did not start: " << error->message.toStdString();
    return std::nullopt;
  }
  QElapsedTimer clock;
  clock.start();
  spinFor(duration);
  // Timed from after the start returned, so the start's own delay is not counted.
  if (recorded) *recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  return engine.stop();
}
