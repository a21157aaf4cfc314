// The recording session as a state machine: each (state, action) pair with
// the state it leads to, what reached the engine and what the user was told.
// The engine is real; the fake capture and writer record what it did.
#include "RecordingSessionFixture.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

enum class Action { toggle, startFlow, pauseResume, stop };

struct Row {
  const char* what;
  // Where the action meets the session; starting and stopping are caught as
  // the state is entered, racing the engine call that follows.
  RecordingState from;
  Action action;
  RecordingState to;
  // Engine calls: sessions started (each opens a capture stream), files
  // finished, and whether a picture arriving afterwards is recorded.
  size_t starts;
  int filesFinished;
  bool picturesRecorded;
  // The last toast, by its beginning; empty when none was shown.
  QString toast;
  bool engineStartFails = false;
  // The recording had pictures, so its stop has a file to finish.
  bool hasPictures = true;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

const QString savedToast = u"Video saved: "_s;
const QString pausedToast = u"Recording paused."_s;
const QString resumedToast = u"Recording resumed."_s;
const QString failedStartToast = u"Recording failed to start: "_s;
const QString noFileToast = u"⚠️ The recording file could not be completed; nothing was saved."_s;

using enum RecordingState;
const Row rows[] = {
    {"idle, toggle: records", idle, Action::toggle, recording, 1, 0, true, {}},
    {"idle, a start racing a start: one engine start", idle, Action::startFlow, recording, 1, 0, true, {}},
    {"idle, a failed start: back to idle", idle, Action::toggle, idle, 1, 0, false, failedStartToast, true},
    {"idle, pause: ignored", idle, Action::pauseResume, idle, 0, 0, false, {}},
    {"idle, stop: ignored", idle, Action::stop, idle, 0, 0, false, {}},
    {"starting, toggle: ignored", starting, Action::toggle, recording, 1, 0, true, {}},
    {"starting, start: ignored", starting, Action::startFlow, recording, 1, 0, true, {}},
    {"starting, stop: ignored", starting, Action::stop, recording, 1, 0, true, {}},
    {"starting, pause: ignored", starting, Action::pauseResume, recording, 1, 0, true, {}},
    {"recording, pause: pauses", recording, Action::pauseResume, paused, 1, 0, false, pausedToast},
    {"recording, toggle: stops and saves", recording, Action::toggle, idle, 1, 1, false, savedToast},
    {"recording, start: ignored", recording, Action::startFlow, recording, 1, 0, true, {}},
    {"recording, stop without a file", recording, Action::stop, idle, 1, 0, false, noFileToast, false, false},
    {"paused, resume: records again", paused, Action::pauseResume, recording, 1, 0, true, resumedToast},
    {"paused, stop: saves", paused, Action::stop, idle, 1, 1, false, savedToast},
    {"paused, start: ignored", paused, Action::startFlow, paused, 1, 0, false, pausedToast},
    {"stopping, toggle: ignored", stopping, Action::toggle, idle, 1, 1, false, savedToast},
    {"stopping, start: ignored", stopping, Action::startFlow, idle, 1, 1, false, savedToast},
    {"stopping, stop: finishes once", stopping, Action::stop, idle, 1, 1, false, savedToast},
};

class SessionStateMachine : public RecordingSessionFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void act(Action action) {
    auto& model = harness.model();
    switch (action) {
      case Action::toggle: model.toggleStartStopRecording(); return;
      case Action::startFlow: model.startRecordingFlow(std::nullopt, false); return;
      case Action::pauseResume: model.togglePauseResume(); return;
      case Action::stop: model.stopActiveRecording(); return;
    }
  }
  // Runs the action once, the moment the session enters `state`.
  void actOnEntering(RecordingState state, Action action) {
    auto& model = harness.model();
    auto entered = std::make_shared<QMetaObject::Connection>();
    *entered = QObject::connect(&model.session(), &SessionModel::recordingStateChanged, [this, &model, entered, state, action] {
      if (model.session().recordingState() != state) return;
      QObject::disconnect(*entered);
      act(action);
    });
  }
  int filesFinished() const {
    return static_cast<int>(std::count_if(harness.writers.logs.begin(), harness.writers.logs.end(),
                                          [](const auto& log) { return log->finished; }));
  }
  size_t picturesWritten() const {
    return harness.writers.logs.empty() ? 0 : harness.writers.logs.back()->videoTimes.size();
  }
};

TEST_P(SessionStateMachine, leadsToItsStateEngineCallsAndToast) {
  const Row& row = GetParam();
  auto& model = openModel();
  harness.screenCapture.nextStreamStartSucceeds = !row.engineStartFails;
  std::vector<QString> toasts;
  QObject::connect(&model.session(), &SessionModel::statusToastMessageChanged, [&] {
    if (model.session().statusToastMessage()) toasts.push_back(*model.session().statusToastMessage());
  });

  switch (row.from) {
    case idle:
      act(row.action);
      if (row.action == Action::startFlow) act(row.action);  // the second start races the first
      break;
    case starting:
      actOnEntering(starting, row.action);
      model.toggleStartStopRecording();
      break;
    case recording:
    case paused:
    case stopping:
      ASSERT_TRUE(startRecording());
      if (row.hasPictures) deliverFrameNow();
      if (row.from == paused) model.togglePauseResume();
      if (row.from == stopping) {
        actOnEntering(stopping, row.action);
        model.stopActiveRecording();
      } else {
        act(row.action);
      }
      break;
  }

  const auto lastToast = [&] { return toasts.empty() ? QString() : toasts.back(); };
  const auto settled = [&] {
    const bool toastShown = row.toast.isEmpty() || lastToast().startsWith(row.toast);
    return model.session().recordingState() == row.to && toastShown;
  };
  EXPECT_TRUE(ModelHarness::spinUntil(settled));
  ModelHarness::spin();  // anything that should not happen has its chance

  EXPECT_EQ(model.session().recordingState(), row.to);
  EXPECT_EQ(harness.screenCapture.streams.size(), row.starts);
  EXPECT_EQ(filesFinished(), row.filesFinished);
  if (row.toast.isEmpty()) {
    EXPECT_TRUE(toasts.empty()) << toasts.front().toStdString();
  } else {
    EXPECT_TRUE(lastToast().startsWith(row.toast)) << lastToast().toStdString();
  }
  if (row.to == recording || row.to == paused) {
    const size_t before = picturesWritten();
    deliverFrameNow();
    EXPECT_EQ(picturesWritten() > before, row.picturesRecorded);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SessionStateMachine, ::testing::ValuesIn(rows));

}  // namespace
