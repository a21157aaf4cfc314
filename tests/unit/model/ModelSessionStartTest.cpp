// The checks every session of its own goes through, the record button's and
// a broadcast's with a local backup alike: what each refusal says, in both
// languages, and that a refused start leaves the way open for the next.
#include "RecordingSessionFixture.h"
#include "QtTextPrinters.h"

#include "model/session/SessionModel.h"

#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The two ways a session of its own is started here; the broadcast only counts as one because
// openModelWithStreamKey turns its local backup on.
enum class Start { recording, broadcastWithBackup };

// Label for SCOPED_TRACE: every value other than recording prints as "broadcast".
const char* nameOf(Start start) { return start == Start::recording ? "recording" : "broadcast"; }

class SessionStartRefusals : public RecordingSessionFixture {
 protected:
  // Writes into destinations[0] without a check, so the live config must already hold at least one
  // destination. The key and the backup make a broadcast start go through the same checks as the
  // record button, and write a file.
  AppViewModel& openModelWithStreamKey() {
    auto& model = openModel();
    LiveStreamConfig config = model.live().liveConfig();
    config.destinations[0].streamKey = u"key"_s;
    config.recordLocalBackupWhileLive = true;
    model.live().setLiveConfig(config);
    return model;
  }

  // Uses the same entry points a user reaches: the record toggle, or the broadcast start.
  void press(Start start) {
    if (start == Start::recording) {
      harness.model().toggleStartStopRecording();
    } else {
      harness.model().startLiveBroadcast();
    }
  }
  // The start goes through now, and its session ends again.
  bool startsAndStops(Start start) {
    press(start);
    // Returns false if the session never reaches recording, so a refusal that lingers fails the
    // row. Each kind is then stopped with its own call.
    if (!ModelHarness::spinUntil([&] { return harness.model().session().recordingState() == RecordingState::recording; })) {
      return false;
    }
    if (start == Start::recording) {
      harness.model().stopActiveRecording();
    } else {
      harness.model().stopLiveBroadcast();
    }
    // True only once the model is idle again, so the next row of a loop starts from the same
    // state.
    return waitUntilIdle();
  }

  // Session starts that reached the engine; each takes a capture stream.
  size_t engineStarts() const { return harness.screenCapture.streams.size(); }
};

// One row: which start, in which language, and the exact toast text expected.
struct Refusal {
  Start start;
  AppLanguage language;
  QString text;
};

// Four rows, with language outer and start inner: en recording, en broadcast, ko recording, ko
// broadcast.
std::vector<Refusal> everyStartInBothLanguages(const QString& english, const QString& korean) {
  std::vector<Refusal> rows;
  for (const auto& [language, text] : {std::pair{AppLanguage::en, english}, std::pair{AppLanguage::ko, korean}}) {
    for (const Start start : {Start::recording, Start::broadcastWithBackup}) rows.push_back({start, language, text});
  }
  return rows;
}

}  // namespace

// X11 asks no permission: the refusal says what stopped the capture instead.
TEST_F(SessionStartRefusals, aScreenThatCannotBeCapturedRefusesEveryStartSayingWhy) {
  // One model serves all four rows, so each row clears what the last one left and ends with a full
  // start and stop.
  auto& model = openModelWithStreamKey();
  const auto rows = everyStartInBothLanguages(u"The X display answers, but a test capture of the screen failed."_s,
                                              u"X 디스플레이는 응답하지만 화면 테스트 캡처에 실패했습니다."_s);
  for (const Refusal& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.start)) + (row.language == AppLanguage::ko ? ", ko" : ", en"));
    L10n::setCurrent(row.language);
    // Without these resets, the waits below could be satisfied by the previous row's guide flag or
    // toast.
    model.startupGate().setShowPermissionGuide(false);
    model.session().setStatusToastMessage(std::nullopt);
    // Makes the screen test capture fail, the condition this refusal describes.
    harness.permissions.capture->imageAvailable = false;
    const size_t startsBefore = engineStarts();

    press(row.start);
    // The permission guide shows the refusal happened. The spin after it lets late posted work
    // run, so a start that slipped through would show in the checks below.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.startupGate().showPermissionGuide(); }));
    ModelHarness::spin();
    EXPECT_EQ(model.session().statusToastMessage(), row.text);
    EXPECT_EQ(model.session().recordingState(), RecordingState::idle);
    EXPECT_FALSE(model.live().isLiveStreaming());
    EXPECT_EQ(engineStarts(), startsBefore);

    // With capture restored, a full start and stop proves the refusal left no flow in progress.
    harness.permissions.capture->imageAvailable = true;
    EXPECT_TRUE(startsAndStops(row.start));
  }
}

TEST_F(SessionStartRefusals, lessThan500MiBFreeRefusesEveryStartAlike) {
  auto& model = openModelWithStreamKey();
  const auto rows = everyStartInBothLanguages(
      u"⚠️ Less than 500MB free disk space! Free up disk space or change your save folder."_s,
      u"⚠️ 저장 디스크의 남은 용량이 500MB 미만입니다. 공간을 확보하거나 저장 폴더를 변경해 주세요!"_s);
  for (const Refusal& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.start)) + (row.language == AppLanguage::ko ? ", ko" : ", en"));
    L10n::setCurrent(row.language);
    model.session().setStatusToastMessage(std::nullopt);
    // 500 MiB is 500 × 1,048,576 = 524,288,000 bytes, so this value is one byte short of it.
    freeSpaceIs(524'287'999);
    const size_t startsBefore = engineStarts();
    // After the allowed start, exactly one more writer log must appear, for the broadcast too,
    // because of its local backup.
    const size_t filesBefore = harness.writers.logs.size();

    press(row.start);
    // Here the toast itself marks the refusal, so clearing it first is what keeps this wait from
    // passing on an old message.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().statusToastMessage().has_value(); }));
    ModelHarness::spin();
    EXPECT_EQ(model.session().statusToastMessage(), row.text);
    EXPECT_EQ(model.session().recordingState(), RecordingState::idle);
    EXPECT_FALSE(model.live().isLiveStreaming());
    EXPECT_EQ(engineStarts(), startsBefore);

    freeSpaceIs(524'288'000);  // exactly the threshold is enough
    EXPECT_TRUE(startsAndStops(row.start));
    EXPECT_EQ(harness.writers.logs.size(), filesBefore + 1);
  }
}

TEST_F(SessionStartRefusals, aTimetableStartRefusedForAFullDiskGivesTheUsersMicrophoneBack) {
  auto& model = openModel();
  // The user's own microphone setting is on before the slot asks for micOff.
  model.audio().setIsMicEnabled(true);
  // One byte under 500 MiB, so the timetable start meets the same disk refusal as the button and
  // the broadcast.
  freeSpaceIs(524'287'999);
  ScheduleSlot slot;
  slot.title = u"1교시"_s;
  slot.micMode = ScheduleMicMode::micOff;

  model.startRecordingFlow(slot, false);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().statusToastMessage().has_value(); }));
  ModelHarness::spin();
  EXPECT_EQ(model.session().recordingState(), RecordingState::idle);
  EXPECT_TRUE(model.audio().isMicEnabled()) << "the slot's rule outlived the refused start";
}
