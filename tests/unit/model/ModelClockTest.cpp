// The one-second tick: the clock text, the elapsed times, the free-space
// guard of a running recording, following the picked window and the
// speaker-volume mirror; and the rules it applies.
#include "RecordingSessionFixture.h"

#include "capture/engine/WindowAnnotationSource.h"
#include "model/MasterClockRules.h"
#include "model/session/SessionModel.h"

#include <QRegularExpression>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Uses the fixture's model, tick and recording helpers with nothing added.
class MasterClock : public RecordingSessionFixture {};

// Remembers the window frame the engine draws annotations into.
struct AnnotationFrames : WindowAnnotationSource {
  std::optional<QImage> renderWindowModeAnnotationIfNeeded(const QRectF& windowFrame, int, int) override {
    // The mutex guards frames between the engine's calls and last(), which the test thread reads.
    std::lock_guard lock(mutex);
    frames.push_back(windowFrame);
    // Returning no image means nothing is drawn; only the frame is recorded.
    return std::nullopt;
  }
  QRectF last() {
    std::lock_guard lock(mutex);
    // An empty QRectF means no frame has been drawn yet.
    return frames.empty() ? QRectF() : frames.back();
  }
  std::mutex mutex;
  std::vector<QRectF> frames;
};

// A listed window with fixed ids. Only its frame and title vary between calls, and those are what
// following compares.
WindowInfo lectureWindow(const QRectF& frame, const QString& title = u"Slides"_s) {
  return {77, 4242, u"Impress"_s, u"libreoffice"_s, title, frame, true, 0};
}

// Copies a listing into the form in which a user's pick is stored, keeping the same id and owner.
WindowCandidate picked(const WindowInfo& window) {
  return {window.windowID, window.ownerPID, window.applicationId, window.appName, window.title, window.frame};
}

// Each row sets a state and ticks once. The count grows only in recording, so starting, paused and
// stopping hold it: it stays at 2 while paused and at 3 while stopping.
TEST_F(MasterClock, countsRecordedSecondsOnlyWhileRecordingAndShowsTheTime) {
  auto& model = openModel();
  using enum RecordingState;
  const std::pair<RecordingState, int> rows[] = {{idle, 0}, {starting, 0}, {recording, 1}, {recording, 2},
                                                 {paused, 2}, {recording, 3}, {stopping, 3}};
  for (const auto& [state, expected] : rows) {
    model.session().setRecordingState(state);
    tick();
    EXPECT_EQ(model.session().elapsedSeconds(), expected) << int(state);
  }
  // The clock text must read as hours, minutes and seconds, two digits each.
  EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s).match(model.automation().currentClockText()).hasMatch())
      << model.automation().currentClockText().toStdString();
}

// The broadcast counter runs on its own, and its text shows minutes and seconds.
TEST_F(MasterClock, countsBroadcastSecondsWithoutARecording) {
  auto& model = openModel();
  model.live().setIsLiveStreaming(true);
  tick();
  tick();
  EXPECT_EQ(model.live().liveElapsedSeconds(), 2);
  EXPECT_EQ(model.session().elapsedSeconds(), 0);
  EXPECT_EQ(model.live().formattedLiveElapsed(), u"00:02"_s);
}

// Elapsed 9 makes this tick the tenth second, when the disk is checked. 524'287'999 bytes is one
// byte under 500 × 1024 × 1024, the limit the notice names. A frame is delivered first so the
// writer has a file to finish.
TEST_F(MasterClock, lowSpaceAtTheTenthSecondSavesAndSaysSoOnceTheFileIsFinished) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  model.live().setIsLiveStreaming(true);
  model.session().setElapsedSeconds(9);
  freeSpaceIs(524'287'999);

  const QString savedNotice =
      u"🚨 Low disk space (<500MB): Auto-saved your recording safely to prevent file corruption!"_s;
  std::optional<bool> fileFinishedWhenTold;
  // Records, at the moment the saved notice appears, whether the writer had finished. This shows
  // the notice comes only after the file is complete.
  QObject::connect(&model.session(), &SessionModel::statusToastMessageChanged, [&] {
    if (model.session().statusToastMessage() == savedNotice) fileFinishedWhenTold = harness.writers.logs[0]->finished;
  });

  // The stop and the save run after the tick returns, so the test waits for the saved item.
  tick();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));
  EXPECT_EQ(fileFinishedWhenTold, true);
  EXPECT_EQ(model.session().statusToastMessage(), savedNotice);
  // The saved duration includes the tenth second.
  EXPECT_EQ(model.session().latestSavedItem()->durationText, u"00:10"_s);
  EXPECT_EQ(model.live().liveElapsedSeconds(), 0);  // the rest of that tick was skipped
  EXPECT_TRUE(model.library().isDiskSpaceLow());
}

// Elapsed 19 makes this tick the twentieth second. With no frame delivered, the writer has nothing
// to finish, so the stop reports an incomplete file and no saved item appears.
TEST_F(MasterClock, lowSpaceStopWithoutAFinishedFileSaysItWasNotSaved) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  model.session().setElapsedSeconds(19);
  freeSpaceIs(1'000);

  tick();
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(model.session().statusToastMessage(),
            u"🚨 Low disk space (<500MB): The recording was stopped, but its file could not be completed."_s);
  EXPECT_FALSE(model.session().latestSavedItem());
}

// Two cases keep recording even though space is far too low: a session in recording state with no
// file writer behind it, and a real file at its eleventh second.
TEST_F(MasterClock, theDiskIsCheckedOnlyEveryTenSecondsOfAFileBeingWritten) {
  auto& model = openModel();
  freeSpaceIs(1'000);
  // A session with no file behind it, as a broadcast alone.
  model.session().setRecordingState(RecordingState::recording);
  model.session().setElapsedSeconds(9);
  tick();
  EXPECT_EQ(model.session().recordingState(), RecordingState::recording);

  model.session().setRecordingState(RecordingState::idle);
  // Exactly 524'288'000 bytes lets the recording start; space drops only after that.
  freeSpaceIs(524'288'000);
  ASSERT_TRUE(startRecording());
  freeSpaceIs(1'000);
  model.session().setElapsedSeconds(10);
  tick();  // the 11th second
  EXPECT_EQ(model.session().recordingState(), RecordingState::recording);
}

// Paused ticks do not advance the recorded seconds. The check that would fall at second ten
// therefore waits until the recording resumes and the next tick reaches ten. 1 << 30 bytes sets
// the low-space flag without stopping the recording.
TEST_F(MasterClock, theFreeSpaceIsReadAtEveryTenthRecordedSecondOnly) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  freeSpaceIs(int64_t{1} << 30);  // low enough to warn, enough to go on
  model.library().setIsDiskSpaceLow(false);
  enum Step { tickOnce, pauseOrResume };
  struct Row {
    Step step;
    int elapsed;
    bool warned;
  };
  std::vector<Row> rows;
  for (int second = 1; second <= 9; ++second) rows.push_back({tickOnce, second, false});
  // Paused at the 9th second: the paused seconds count for nothing.
  rows.insert(rows.end(), {{pauseOrResume, 9, false}, {tickOnce, 9, false}, {tickOnce, 9, false},
                           {pauseOrResume, 9, false}, {tickOnce, 10, true}});
  // Each row is one step, and the step index in the messages locates a failing row.
  for (size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    if (row.step == tickOnce) {
      tick();
    } else {
      model.togglePauseResume();
    }
    EXPECT_EQ(model.session().elapsedSeconds(), row.elapsed) << "step " << index;
    EXPECT_EQ(model.library().isDiskSpaceLow(), row.warned) << "step " << index;
  }
  EXPECT_EQ(model.session().recordingState(), RecordingState::recording);
}

// The pick is taken from the first listing. After the window moves and loses its title, one tick
// updates the stored frame. A frame delivered at the new 900 × 600 size then shows that the
// annotations are drawn into the moved frame.
TEST_F(MasterClock, aMovedWindowIsFollowedAndItsAnnotationsGoWithIt) {
  const WindowInfo atStart = lectureWindow({100, 100, 800, 600});
  harness.screenCapture.content.windows = {atStart};
  auto& model = openModel();
  auto annotations = std::make_shared<AnnotationFrames>();
  harness.engine().setPresentationOverlay(annotations);
  model.captureTarget().setTargetMode(CaptureTargetMode::window);
  model.captureTarget().setSelectedWindow(picked(atStart));
  ASSERT_TRUE(startRecording());

  const WindowInfo moved = lectureWindow({150, 120, 900, 600}, u""_s);
  harness.screenCapture.content.windows = {moved};
  tick();
  deliverFrame(1.0, 900, 600);

  ASSERT_TRUE(model.captureTarget().selectedWindow());
  EXPECT_EQ(model.captureTarget().selectedWindow()->frame, moved.frame);
  EXPECT_EQ(model.captureTarget().selectedWindow()->windowTitle, u"Slides"_s);  // an untitled listing keeps the title
  EXPECT_EQ(annotations->last(), moved.frame);
}

// These rows call followedWindow directly. A frame change under half a point, a window too small
// to follow, or a new title alone gives no result, while a real move does. The last check shows
// that a move with a new title takes that title and keeps the stored id and owner.
TEST_F(MasterClock, followingPublishesOnlyRealMovesOfFollowableWindows) {
  const WindowCandidate stored = picked(lectureWindow({100, 100, 800, 600}));
  struct Row {
    QRectF listed;
    QString title;
    bool followed;
  };
  const Row rows[] = {
      {{100.4, 100, 800, 600}, u"Slides"_s, false},  // within half a point
      {{101, 100, 800, 600}, u"Slides"_s, true},
      {{100, 100, 800.6, 600}, u"Slides"_s, true},
      {{100, 100, 50, 200}, u"Slides"_s, false},  // too narrow to follow
      {{100, 100, 200, 59}, u"Slides"_s, false},
      {{100, 100, 800, 600}, u"Other title"_s, false},  // a title alone publishes nothing
  };
  for (const Row& row : rows) {
    const auto followed = MasterClockRules::followedWindow(stored, lectureWindow(row.listed, row.title));
    EXPECT_EQ(followed.has_value(), row.followed) << row.listed.x() << " " << row.listed.width();
  }
  const auto retitled = MasterClockRules::followedWindow(stored, lectureWindow({0, 0, 640, 480}, u"Page 2"_s));
  ASSERT_TRUE(retitled);
  EXPECT_EQ(retitled->windowTitle, u"Page 2"_s);
  EXPECT_EQ(retitled->windowID, stored.windowID);
  EXPECT_EQ(retitled->ownerPID, stored.ownerPID);
}

// Each row is the drawer, the device volume and the volume expected after one tick. With the
// drawer closed the device is not read, and a change from 0.6 to 0.61 is too small to mirror.
TEST_F(MasterClock, theSpeakerVolumeIsMirroredWhileTheMixerIsOpen) {
  auto& model = openModel();
  const std::tuple<ControlDrawerMode, float, double> rows[] = {
      {ControlDrawerMode::none, 0.9f, 0.6},         // drawer closed: not read
      {ControlDrawerMode::audioMixer, 0.61f, 0.6},  // below the tolerance
      {ControlDrawerMode::audioMixer, 0.8f, 0.8},
  };
  harness.speaker.output = SpeakerSetting{0.6f, false};
  model.audio().storeSpeakerVolume(0.6);
  for (const auto& [drawer, device, mirrored] : rows) {
    if (model.session().activeDrawer() != drawer) {
      model.session().setActiveDrawer(drawer);
      // Resetting to 0.6 after a drawer change gives each row the same baseline, whatever the
      // change itself did.
      model.audio().storeSpeakerVolume(0.6);
    }
    harness.speaker.output = SpeakerSetting{device, false};
    tick();
    // EXPECT_NEAR absorbs the float-to-double conversion of the device volume.
    EXPECT_NEAR(model.audio().speakerVolume(), mirrored, 1e-6) << device;
  }
}

}  // namespace
