// Quitting: at once when nothing is recorded, after finishing the file when
// the user confirms, never while a file is being started or finished; and
// the signal path that finishes the file and exits with status 0, or with a
// failure when the file could not be finished, at the latest after a bound;
// and the finish when the display server went away.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"
#include "RecordingSessionFixture.h"
#include "model/session/SessionModel.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Quit : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::en);
    harness.build();
    ModelHarness::spin();
  }
  AppViewModel& model() { return harness.model(); }

  // A recording as the session flow leaves it: the engine writes a file and
  // the model says so.
  void startRecording(RecordingState state = RecordingState::recording) {
    RecordingSessionRequest request;
    request.mode = CaptureTargetMode::fullScreen;
    request.outputPath = root() + u"/lecture.mp4"_s;
    bool started = false;
    harness.engine().startRecording(request, [&](std::optional<AppError> error) {
      ASSERT_FALSE(error) << error->message.toStdString();
      started = true;
    });
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return started; }));
    ASSERT_EQ(harness.writers.logs.size(), 1u);
    // Pictures arrive, so there is a file to finish.
    const auto stream = harness.screenCapture.streams.back();
    for (double offset : {0.0, 0.1}) {
      const VideoFrame frame{std::make_shared<PixelBuffer>(64, 64),
                             MediaTime::hostTimeNow() + MediaTime::fromSeconds(offset, 600)};
      stream->queue->async([stream, frame] { stream->onFrame(frame); });
    }
    stream->queue->sync([] {});
    ASSERT_FALSE(harness.writers.logs.back()->videoTimes.empty());
    model().session().setRecordingState(state);
  }
  bool fileFinished() { return !harness.writers.logs.empty() && harness.writers.logs.back()->finished; }
  // A broadcast keeps the machine awake; the guard stays active after it.
  void keepMachineAwake() {
    model().live().setIsLiveStreaming(true);
    model().automation().updateSleepGuardState();
    model().live().setIsLiveStreaming(false);
    ASSERT_TRUE(harness.power.released.empty());
  }
  // The shared shutdown steps stop the microphone and let the machine sleep.
  void expectShutdownStepsRan(int micStopsBefore) {
    EXPECT_GT(harness.microphone->stops, micStopsBefore);
    EXPECT_FALSE(harness.power.released.empty());
  }

  ModelHarness harness;
};

TEST_F(Quit, idleQuitTerminatesAtOnceWithoutAsking) {
  model().requestSafeQuit();
  EXPECT_EQ(harness.quit.terminations, 1);
  EXPECT_TRUE(harness.quit.questions.empty());
  EXPECT_TRUE(harness.quit.exitStatuses.empty());
}

TEST_F(Quit, confirmedQuitFinishesTheFileThenTerminates) {
  for (RecordingState running : {RecordingState::recording, RecordingState::paused}) {
    harness.writers.logs.clear();
    startRecording(running);
    harness.quit.terminations = 0;

    model().requestSafeQuit();
    ASSERT_EQ(harness.quit.questions.size(), 1u);
    const auto& question = harness.quit.questions.back();
    EXPECT_EQ(question.message, u"Save active recording before quitting?"_s);
    EXPECT_EQ(question.informativeText,
              u"A recording is currently in progress. Click [Save & Quit] to safely finalize your file before closing Solvane."_s);
    EXPECT_EQ(question.confirmButton, u"Save & Quit"_s);
    EXPECT_EQ(question.cancelButton, u"Cancel"_s);
    EXPECT_EQ(model().session().recordingState(), RecordingState::stopping);

    ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.quit.terminations == 1; }));
    EXPECT_TRUE(fileFinished());
    EXPECT_FALSE(model().session().latestSavedItem()) << "the stop flow's preview is not shown";
    harness.quit.questions.clear();
    model().session().setRecordingState(RecordingState::idle);
  }
}

TEST_F(Quit, cancelledQuitLeavesTheRecordingRunning) {
  startRecording();
  harness.quit.confirms = false;

  model().requestSafeQuit();
  ModelHarness::spin();
  EXPECT_EQ(harness.quit.questions.size(), 1u);
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  EXPECT_EQ(harness.quit.terminations, 0);
  EXPECT_FALSE(fileFinished());
}

TEST_F(Quit, recordingThatEndsWhileAskingIsNotStoppedTwice) {
  startRecording();
  // The dialog's event loop runs the session's own stop meanwhile.
  harness.quit.whileAsking = [&] { model().session().setRecordingState(RecordingState::idle); };

  model().requestSafeQuit();
  EXPECT_EQ(harness.quit.terminations, 1);
  EXPECT_FALSE(fileFinished()) << "the engine's stop is left to the session's own flow";
}

TEST_F(Quit, signalWhileIdleRunsTheShutdownStepsAndExitsWithZero) {
  keepMachineAwake();
  const int micStops = harness.microphone->stops;
  model().emergencyFinalizeAndExit();
  EXPECT_EQ(harness.quit.exitStatuses, std::vector{0});
  expectShutdownStepsRan(micStops);
  EXPECT_EQ(harness.quit.terminations, 0);
}

TEST_F(Quit, signalWhileRecordingFinishesTheFileThenExitsWithZero) {
  startRecording();
  keepMachineAwake();
  const int micStops = harness.microphone->stops;

  model().emergencyFinalizeAndExit();
  EXPECT_EQ(model().session().recordingState(), RecordingState::stopping);
  EXPECT_TRUE(harness.quit.exitStatuses.empty());

  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !harness.quit.exitStatuses.empty(); }));
  EXPECT_TRUE(fileFinished());
  EXPECT_EQ(harness.quit.exitStatuses, std::vector{0});
  expectShutdownStepsRan(micStops);
  EXPECT_TRUE(harness.quit.questions.empty());
}

TEST_F(Quit, aFileBeingStartedOrFinishedIsWaitedFor) {
  struct Row {
    const char* what;
    RecordingState transient;
    RecordingState settled;
    bool fileExpected;
  };
  const Row rows[] = {
      {"a stop that finishes", RecordingState::stopping, RecordingState::idle, false},
      {"a start that fails", RecordingState::starting, RecordingState::idle, false},
      {"a start that succeeds is then finished", RecordingState::starting, RecordingState::recording, true},
  };
  for (const Row& row : rows) {
    harness.writers.logs.clear();
    harness.quit.exitStatuses.clear();
    if (row.fileExpected) startRecording();
    model().session().setRecordingState(row.transient);

    model().emergencyFinalizeAndExit();
    model().session().setRecordingState(row.transient);
    ModelHarness::spin();
    EXPECT_TRUE(harness.quit.exitStatuses.empty()) << row.what;

    model().session().setRecordingState(row.settled);
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return !harness.quit.exitStatuses.empty(); })) << row.what;
    EXPECT_EQ(harness.quit.exitStatuses, std::vector{0}) << row.what;
    EXPECT_EQ(fileFinished(), row.fileExpected) << row.what;
    model().session().setRecordingState(RecordingState::idle);
  }
}

TEST_F(Quit, quitDuringAStopTerminatesOnceTheStopIsDone) {
  model().session().setRecordingState(RecordingState::stopping);
  model().requestSafeQuit();
  EXPECT_EQ(harness.quit.terminations, 0);
  model().session().setRecordingState(RecordingState::idle);
  EXPECT_EQ(harness.quit.terminations, 1);
  EXPECT_TRUE(harness.quit.questions.empty());
}

TEST_F(Quit, shutdownBeforeQuitReleasesWithoutEndingTheProcess) {
  keepMachineAwake();
  const int micStops = harness.microphone->stops;
  model().shutdownBeforeQuit();
  expectShutdownStepsRan(micStops);
  EXPECT_EQ(harness.quit.terminations, 0);
  EXPECT_TRUE(harness.quit.exitStatuses.empty());
}

// Quitting while the model's own session flow writes a file.
class QuitDuringASession : public RecordingSessionFixture {
 protected:
  std::vector<int>& exitStatuses() { return harness.quit.exitStatuses; }
  // Gives up waiting for the engine, as the deadline does after its time.
  void deadlinePasses() {
    const auto deadlines = harness.model().findChildren<QTimer*>(u"quitDeadline"_s);
    ASSERT_FALSE(deadlines.empty());
    for (QTimer* deadline : deadlines) QMetaObject::invokeMethod(deadline, "timeout");
  }
};

TEST_F(QuitDuringASession, aSignalWhileRecordingExitsWithZeroOnceTheFileIsFinished) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);

  model.emergencyFinalizeAndExit();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !exitStatuses().empty(); }));
  EXPECT_EQ(exitStatuses(), std::vector{0});
  EXPECT_TRUE(harness.writers.logs.back()->finished);
  EXPECT_FALSE(model.session().latestSavedItem()) << "the saved-media preview does not appear";
}

// The stop that finishes the recording of a program that ends opens no
// encoder for a recording that will never come, and a track being made is
// given up: the stock holds none from the quit on.
TEST_F(QuitDuringASession, theStopOfAQuitMakesNoTrackAhead) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  const size_t askedBefore = harness.writers.preparedTracks().size();
  model.requestSafeQuit();
  ASSERT_TRUE(ModelHarness::spinUntil(
      [&] { return harness.quit.terminations == 1 && harness.writers.logs.back()->finished; }));
  // Longer than an expectation takes to hold.
  ModelHarness::spin(700);
  const auto asked = harness.writers.preparedTracks();
  ASSERT_GT(asked.size(), askedBefore);
  for (size_t i = askedBefore; i < asked.size(); ++i) EXPECT_FALSE(asked[i]) << "a track asked for at " << i;
}

TEST_F(QuitDuringASession, aSignalWhoseFileCannotBeFinishedExitsWithAFailure) {
  auto& model = openModel();
  // Without a picture the writer has nothing to finish and is cancelled.
  ASSERT_TRUE(startRecording());

  model.emergencyFinalizeAndExit();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !exitStatuses().empty(); }));
  EXPECT_EQ(exitStatuses(), std::vector{1});
  EXPECT_FALSE(harness.writers.logs.back()->finished);
}

TEST_F(QuitDuringASession, aSecondSignalDuringFinishingDoesNotCutItShort) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  std::optional<bool> finishedAtExit;
  harness.quit.whenExiting = [&] { finishedAtExit = harness.writers.logs.back()->finished; };

  model.emergencyFinalizeAndExit();
  ASSERT_EQ(model.session().recordingState(), RecordingState::stopping);
  model.emergencyFinalizeAndExit();
  EXPECT_TRUE(exitStatuses().empty());

  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !exitStatuses().empty(); }));
  ModelHarness::spin();
  EXPECT_EQ(exitStatuses(), std::vector{0}) << "the second signal waited for the first one's stop";
  EXPECT_EQ(finishedAtExit, true);
}

TEST_F(QuitDuringASession, aSignalDuringTheSessionsOwnStopWaitsForIt) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  model.stopActiveRecording();
  model.emergencyFinalizeAndExit();
  EXPECT_TRUE(exitStatuses().empty());

  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !exitStatuses().empty(); }));
  EXPECT_EQ(exitStatuses(), std::vector{0});
  EXPECT_TRUE(harness.writers.logs.back()->finished);
}

TEST_F(QuitDuringASession, aSignalDuringAStopThatLosesItsFileExitsWithAFailure) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  model.stopActiveRecording();
  model.emergencyFinalizeAndExit();

  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !exitStatuses().empty(); }));
  EXPECT_EQ(exitStatuses(), std::vector{1});
}

TEST_F(QuitDuringASession, anEngineThatNeverAnswersIsGivenUpAfterTheBound) {
  auto& model = openModel();
  for (const RecordingState stuck : {RecordingState::starting, RecordingState::stopping}) {
    exitStatuses().clear();
    harness.quit.terminations = 0;
    model.session().setRecordingState(stuck);

    model.emergencyFinalizeAndExit();
    model.requestSafeQuit();
    ModelHarness::spin();
    EXPECT_TRUE(exitStatuses().empty());
    EXPECT_EQ(harness.quit.terminations, 0);

    deadlinePasses();
    EXPECT_EQ(exitStatuses(), std::vector{1}) << "the file was not finished";
    EXPECT_EQ(harness.quit.terminations, 1);
    // Settling later ends nothing a second time.
    model.session().setRecordingState(RecordingState::idle);
    ModelHarness::spin();
    EXPECT_EQ(exitStatuses(), std::vector{1});
    EXPECT_EQ(harness.quit.terminations, 1);
  }
}

// The display server went away: the recording is finished without the
// event loop, which runs no more, and the words for the user name the file.
const QString displayLost = u"The connection to the display server was lost; the program ends."_s;

TEST_F(QuitDuringASession, aLostDisplayWhileIdleOnlySaysSo) {
  auto& model = openModel();
  EXPECT_EQ(model.finishRecordingForLostDisplay(), displayLost);
  EXPECT_TRUE(harness.writers.logs.empty());
}

TEST_F(QuitDuringASession, aLostDisplayFinishesTheRecordingAndNamesTheFile) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  EXPECT_EQ(model.finishRecordingForLostDisplay(),
            displayLost + u"\nThe recording was saved: "_s + harness.writers.logs.back()->path);
  EXPECT_TRUE(harness.writers.logs.back()->finished);
}

TEST_F(QuitDuringASession, aLostDisplayDuringTheSessionsOwnStopNamesTheFileThatStopFinished) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  model.stopActiveRecording();
  ASSERT_EQ(model.session().recordingState(), RecordingState::stopping);
  EXPECT_EQ(model.finishRecordingForLostDisplay(),
            displayLost + u"\nThe recording was saved: "_s + harness.writers.logs.back()->path);
}

TEST_F(QuitDuringASession, aLostDisplayWhoseRecordingCannotBeFinishedSaysSo) {
  auto& model = openModel();
  // Without a picture the writer has nothing to finish and is cancelled.
  ASSERT_TRUE(startRecording());
  EXPECT_EQ(model.finishRecordingForLostDisplay(), displayLost + u"\nThe recording could not be finished."_s);
}

}  // namespace
