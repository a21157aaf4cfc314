// The record toggle, the start flow's checks, pause and resume, and the stop
// that publishes the finished file.
#include "RecordingSessionFixture.h"
#include "model/session/SessionModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

class SessionControl : public RecordingSessionFixture {
 protected:
  // Gives an empty string when no toast is showing, so tests can compare plain text.
  QString toast() { return harness.model().session().statusToastMessage().value_or(QString()); }
};

TEST_F(SessionControl, aRecordingRunsThroughEveryStateInOrder) {
  auto& model = openModel();
  std::vector<RecordingState> states;
  // Each emission appends the state at that moment, so both the order and any repeated emission
  // show in the final list.
  QObject::connect(&model.session(), &SessionModel::recordingStateChanged, [&] { states.push_back(model.session().recordingState()); });

  ASSERT_TRUE(startRecording());
  model.togglePauseResume();
  EXPECT_EQ(toast(), u"Recording paused."_s);
  model.togglePauseResume();
  EXPECT_EQ(toast(), u"Recording resumed."_s);
  // A picture gives the writer something to finish. Without one the stop cancels the file, as
  // aStopWithoutAFinishedFileSaysSo shows.
  deliverFrame(1.0);
  model.toggleStartStopRecording();
  ASSERT_TRUE(waitUntilIdle());

  using enum RecordingState;
  // The list must match exactly: a missing, extra or repeated state fails.
  EXPECT_EQ(states, (std::vector<RecordingState>{starting, recording, paused, recording, stopping, idle}));
  ASSERT_EQ(harness.writers.logs.size(), 1u);
  EXPECT_TRUE(harness.writers.logs[0]->finished);
  // Compares absolute directory paths, so the file must sit directly in the save folder.
  EXPECT_EQ(QFileInfo(harness.writers.logs[0]->path).absolutePath(), QDir(model.preferences().saveDirectoryPath()).absolutePath());
}

// Three requests arrive before any check finishes: a flow, the toggle, and a second flow. Only one
// of them may start a session.
TEST_F(SessionControl, aSecondStartWhileTheFirstAwaitsItsChecksIsRefused) {
  auto& model = openModel();
  int finishedFlows = 0;
  model.startRecordingFlow(std::nullopt, false, [&] { ++finishedFlows; });
  model.toggleStartStopRecording();
  model.startRecordingFlow(std::nullopt, true, [&] { ++finishedFlows; });
  // Both flows must call their completion callback, the refused one too, before this wait ends.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return finishedFlows == 2 && model.session().recordingState() == RecordingState::recording; }));
  ModelHarness::spin();

  // One writer log and one capture stream mean only one start reached the engine.
  EXPECT_EQ(harness.writers.logs.size(), 1u);
  EXPECT_EQ(harness.screenCapture.streams.size(), 1u);
  EXPECT_FALSE(model.automation().isCurrentRecordingAITriggered());
}

TEST_F(SessionControl, theToggleWhileStartingChangesNothing) {
  auto& model = openModel();
  // Presses the toggle from inside the starting notification, that is, in the middle of the start
  // itself.
  QObject::connect(&model.session(), &SessionModel::recordingStateChanged, [&] {
    if (model.session().recordingState() == RecordingState::starting) model.toggleStartStopRecording();
  });
  ASSERT_TRUE(startRecording());
  ModelHarness::spin();

  // The start carried on to recording and opened a single file.
  EXPECT_EQ(model.session().recordingState(), RecordingState::recording);
  EXPECT_EQ(harness.writers.logs.size(), 1u);
}

TEST_F(SessionControl, windowModeWithoutAWindowOpensThePickerAndStartsNothing) {
  auto& model = openModel();
  model.captureTarget().setTargetMode(CaptureTargetMode::window);
  model.toggleStartStopRecording();
  // The picker opening is the sign that the press was handled.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.captureTarget().isPickingWindowActively(); }));
  ModelHarness::spin();

  EXPECT_EQ(model.session().recordingState(), RecordingState::idle);
  EXPECT_TRUE(harness.writers.logs.empty());
  // The flow has ended: once a window is picked, the next press records.
  model.captureTarget().setIsPickingWindowActively(false);
  // Area mode needs no window, so the next start can go through.
  model.captureTarget().setTargetMode(CaptureTargetMode::area);
  EXPECT_TRUE(startRecording());
}

TEST_F(SessionControl, theStopPublishesTheFileOnlyOnceItIsFinished) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  // A file that was there before: the library is listed again after the stop.
  QFile earlier(model.preferences().saveDirectoryPath() + u"/earlier.mp4"_s);
  // Opening for writing and closing leaves an empty file in the save folder.
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.close();
  bool finishedWhenPublished = false;
  // Samples the writer's finished flag at the moment the saved item is published, not afterwards.
  QObject::connect(&model.session(), &SessionModel::latestSavedItemChanged,
                   [&] { finishedWhenPublished = harness.writers.logs[0]->finished; });

  model.stopActiveRecording();
  // The stop returns while the file is still being finished: the state is stopping, with no item
  // and no saved toast yet.
  EXPECT_EQ(model.session().recordingState(), RecordingState::stopping);
  EXPECT_FALSE(model.session().latestSavedItem());
  EXPECT_FALSE(toast().startsWith(u"Video saved"_s));

  // Publication comes later from posted work, hence the wait.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));
  EXPECT_TRUE(finishedWhenPublished);
  const SavedMediaItem item = *model.session().latestSavedItem();
  EXPECT_EQ(item.url, harness.writers.logs[0]->path);
  EXPECT_EQ(item.kind, SavedMediaItem::Kind::video);
  EXPECT_EQ(item.durationText, u"00:00"_s);
  // The saved toast names only the file name, not the full path.
  EXPECT_EQ(toast(), u"Video saved: "_s + QFileInfo(item.url).fileName());
  EXPECT_TRUE(ModelHarness::spinUntil([&] {
    const auto& entries = model.library().libraryEntries();
    return std::any_of(entries.begin(), entries.end(),
                       [](const LibraryMediaEntry& entry) { return entry.filename() == u"earlier.mp4"_s; });
  }));
}

TEST_F(SessionControl, anAudioRecordingIsPublishedWithoutAPicture) {
  auto& model = openModel();
  // The m4a format makes the recording audio only; deliverSound gives its writer data to finish
  // with.
  model.preferences().setVideoFileFormat(VideoFileFormat::m4a);
  ASSERT_TRUE(startRecording());
  deliverSound(1.0);
  model.stopActiveRecording();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));

  EXPECT_EQ(model.session().latestSavedItem()->kind, SavedMediaItem::Kind::audio);
  // An audio item carries no thumbnail.
  EXPECT_FALSE(model.session().latestSavedItem()->thumbnail);
  EXPECT_EQ(toast(), u"Audio (.m4a) saved: "_s + model.session().latestSavedItem()->filename());
}

TEST_F(SessionControl, aStopWithoutAFinishedFileSaysSo) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  model.stopActiveRecording();  // no picture ever arrived: the writer is cancelled
  ASSERT_TRUE(waitUntilIdle());

  EXPECT_FALSE(model.session().latestSavedItem());
  EXPECT_EQ(toast(), u"⚠️ The recording file could not be completed; nothing was saved."_s);
}

TEST_F(SessionControl, aSessionThatWritesNoFileEndsQuietly) {
  auto& model = openModel();
  // As a broadcast alone runs: recording, with no file behind it.
  model.session().setRecordingState(RecordingState::recording);
  // The stop must end at idle with neither a saved item nor a toast, since this session never
  // opened a writer.
  model.stopActiveRecording();
  ASSERT_TRUE(waitUntilIdle());

  EXPECT_FALSE(model.session().latestSavedItem());
  EXPECT_FALSE(model.session().statusToastMessage()) << toast().toStdString();
}

TEST_F(SessionControl, aFailedStartResetsItsMarkersAndBringsTheMonitorBack) {
  auto& model = openModel();
  bool monitorStopped = false;
  // Stops the idle system-audio monitor and waits until none runs. Then the one running at the end
  // can only be the monitor the failed start brought back.
  harness.engine().stopIdleSystemAudioMonitor([&] { monitorStopped = true; });
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return monitorStopped && harness.systemAudio.running() == 0; }));
  model.audio().setIsMicEnabled(true);
  // Makes the writer refuse to open; its text is carried into the failure toast below.
  harness.writers.refusal = u"no room for the file"_s;
  ScheduleSlot slot;
  slot.title = u"1교시"_s;
  // With micOff the slot would switch the microphone off, and the test checks it is on again after
  // the failure.
  slot.micMode = ScheduleMicMode::micOff;

  model.startRecordingFlow(slot, false);
  const QString failed = u"Recording failed to start: The recording file could not be started: no room for the file"_s;
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return toast() == failed; }));

  EXPECT_EQ(model.session().recordingState(), RecordingState::idle);
  // The scheduled-slot marker is cleared along with the state.
  EXPECT_FALSE(model.automation().activeScheduledSlotID());
  EXPECT_TRUE(model.audio().isMicEnabled());
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return harness.systemAudio.running() == 1; }));
}

}  // namespace

TEST_F(SessionControl, aSoundServerThatGoesAwayIsToldOnceAndTheRecordingGoesOn) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  auto stream = harness.systemAudio.streams.back();
  // Reports the stop on the stream's own queue, so the model hears of it asynchronously.
  stream->queue->async([stream] { stream->onStop(u"Connection terminated"_s); });
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().statusToastMessage().has_value(); }));
  EXPECT_EQ(toast(), u"The sound server stopped answering. Recording goes on without sound."_s);
  // Time passes and the session is still recording: losing the sound does not end it.
  ModelHarness::spin(50);
  EXPECT_EQ(model.session().recordingState(), RecordingState::recording);
}
