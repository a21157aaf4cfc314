// The automation part on its own, over a wall clock and a recording session
// that the test plays: a start it asks for waits until the test answers it,
// and a stop ends the recording at once. Arming on a slot switched on, a slot
// started and ended by the clock with one request per start, a failed start
// that waits its minute, the sound trigger's hold and silence timeout, and a
// stored timetable that cannot be read being kept.
#include "IsolatedEnvironment.h"
#include "fakes/FakePowerManagement.h"
#include "model/ScheduleSlotFixture.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "model/automation/AutomationModel.h"
#include "model/automation/SoundTrigger.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Drives AutomationModel through its public calls while the fixture plays the recording session.
// Each startRequested is queued in pending until answer() resolves the oldest one. Each
// stopRequested runs stop() at once, which marks the slot done and returns the state to idle. The
// model sees the recording state, whether a start is pending, the sound level and the clock only
// through lambdas over fixture fields, so a test sets those fields and then ticks. build() must
// open every test: it stops the sound watcher timer so that watcher ticks happen only through
// listen(), and it restores stored state only after every signal is connected.
const QString timetableKey = u"Brivora.scheduleSlots.v1"_s;
// The whole English arming notice; it matches only because SetUp switches the language to English.
const QString armingNotice = u"⏰ Auto-Schedule enabled! (Sleep & Lock Screen prevented while waiting)"_s;
// The level fed to the watcher as sound; the trigger test depends on it counting as sound under
// the default threshold.
constexpr float loud = 0.3f;
// The level fed to the watcher as silence.
constexpr float quiet = 0.0f;

class Automation : public IsolatedEnvironment {
 protected:
  // Keeps the caller's language so TearDown can put it back, then forces English so notices and
  // status texts compare against English strings.
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    language_ = L10n::current();
    L10n::setCurrent(AppLanguage::en);
  }
  void TearDown() override {
    // The model is destroyed first, before the language and the environment it was built over are
    // restored.
    part.reset();
    L10n::setCurrent(language_);
    IsolatedEnvironment::TearDown();
  }

  // The Queries are, in order: recording state, whether a start is pending, sound level, a query
  // that is always false, and the clock. Each lambda reads a live fixture field, so later changes
  // to state, pending, level or now are seen on the next tick.
  AutomationModel& build() {
    part = std::make_unique<AutomationModel>(
        power, settings(), AutomationModel::Queries{[this] { return state; }, [this] { return !pending.empty(); },
                                        [this] { return level; }, [] { return false; }, [this] { return now; }});
    // The watcher looks only when the test says so.
    part->findChild<QTimer*>(u"soundWatcher"_s)->stop();
    // Every notice is kept in order; the duration argument is ignored.
    QObject::connect(part.get(), &AutomationModel::notice,
                     [this](const QString& message, double) { notices.push_back(message); });
    // A queued request makes the pending query true, which is how the model sees a start as under
    // way and refrains from asking again.
    QObject::connect(part.get(), &AutomationModel::startRequested,
                     [this](const AutomaticStart& start) { pending.push_back(start); });
    // The stop is handled synchronously inside the model's emit, so the session has ended by the
    // time the tick that stopped it returns.
    QObject::connect(part.get(), &AutomationModel::stopRequested, [this](bool markDone) { stop(markDone); });
    // Counts the model's requests to start listening for sound.
    QObject::connect(part.get(), &AutomationModel::listeningNeeded, [this] { ++listenings; });
    // Called after the connections so that notices raised while loading, such as the one for an
    // unreadable timetable, reach notices.
    part->restoreStoredState();
    return *part;
  }

  // The start path answers the oldest request.
  void answer(bool started) {
    // ASSERT in a void helper returns from the helper only, so the test itself goes on after a
    // failure here.
    ASSERT_FALSE(pending.empty());
    // The request is copied and removed before the model is told, so the pending query already
    // reads false while the model handles the answer.
    const AutomaticStart start = pending.front();
    pending.erase(pending.begin());
    // Only a successful start moves the state to recording and begins a session. A failed start
    // leaves the state idle, so the model learns of the failure only through startAnswered.
    if (started) {
      state = RecordingState::recording;
      part->beginSession(start.scheduledSlot, start.isAITriggered);
    }
    part->startAnswered(start);
  }

  // The session ends with a file; a slot's recording marks its slot done.
  void stop(bool markDone) {
    // Counted so tests can see that exactly one stop came at the end of a slot or after silence.
    ++stops;
    // The state stays at stopping while the slot is marked and the session ends, and it becomes
    // idle only afterwards, as a real stop would pass through both states.
    state = RecordingState::stopping;
    // Only a stop that asks for it, with an active slot, marks that slot done for today.
    if (markDone && part->activeScheduledSlotID()) part->markSlotCompletedToday(*part->activeScheduledSlotID());
    part->sessionEnded();
    state = RecordingState::idle;
    // Runs once the state is idle, so the sleep guard is worked out again with no recording under
    // way.
    part->updateSleepGuardState();
  }

  void tickAt(const QDateTime& at) {
    // The clock query moves to the same instant first, so the status text and todayDateKey(now)
    // agree with the evaluated tick.
    now = at;
    part->evaluateSchedulesTick(at);
  }
  // Each watcher tick is one step of the trigger. The counts in the trigger test imply 0.25 s per
  // tick: 5 ticks are 1.25 s, and 59 ticks are 14.75 s, which reads as 14 whole silent seconds.
  void listen(int ticks, float soundLevel) {
    level = soundLevel;
    for (int i = 0; i < ticks; ++i) part->evaluateAISoundWatcherTick();
  }
  static QDateTime today(int hour, int minute, int second = 0) {
    // Uses the real current date, so the date keys of completed slots follow the day the test
    // runs.
    return QDateTime(QDate::currentDate(), QTime(hour, minute, second));
  }
  bool sleepPrevented() const {
    // Counts the display and system prevention requests against releases. Prevention holds while
    // more were taken than given back; for example, one display reason and no releases gives true.
    return power.displayReasons.size() + power.systemReasons.size() > power.released.size();
  }
  static SettingsStore& settings() { return SettingsStore::shared(); }

  FakePowerManagement power;
  RecordingState state = RecordingState::idle;
  float level = 0;
  // The clock starts at 06:00, three hours before the 09:00 slot used below.
  QDateTime now = today(6, 0);
  std::vector<AutomaticStart> pending;
  std::vector<QString> notices;
  int stops = 0;
  int listenings = 0;
  std::unique_ptr<AutomationModel> part;

 private:
  // Overwritten in SetUp with the language that was current.
  AppLanguage language_ = AppLanguage::ko;
};

TEST_F(Automation, switchingASlotOnArmsTheScheduleOnceAndKeepsTheMachineAwake) {
  auto& automation = build();
  // With no stored flag the model starts disarmed, even though it holds a timetable.
  ASSERT_FALSE(automation.isScheduleArmed()) << "the first timetable is offered, not switched on";
  ScheduleSlot first = slot(u"1교시"_s, 9, 0, 9, 50);
  first.isEnabled = false;
  // A timetable whose only slot is switched off neither arms the schedule nor holds off sleep.
  automation.setScheduleSlots({first});
  EXPECT_FALSE(automation.isScheduleArmed());
  EXPECT_FALSE(sleepPrevented());

  // Cleared so that only notices caused by switching the slot on are compared.
  notices.clear();
  first.isEnabled = true;
  automation.setScheduleSlots({first});
  EXPECT_TRUE(automation.isScheduleArmed());
  // The armed flag is stored as the string "true", and the timetable is stored in a form that
  // decodes back to the model's slots.
  EXPECT_EQ(settings().string(u"Brivora.isScheduleArmed"_s), u"true"_s);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation.scheduleSlots());
  EXPECT_EQ(notices, std::vector<QString>{armingNotice});
  EXPECT_TRUE(sleepPrevented());
  // From the 06:00 clock to the 09:00 start is 3h 00m.
  EXPECT_EQ(automation.nextScheduleStatusText(), u"Next: 1교시 (09:00) · in 3h 00m"_s);

  automation.setScheduleSlots({first, slot(u"2교시"_s, 10, 0, 10, 50)});
  // Editing an armed timetable does not arm it again, so no second notice is raised.
  EXPECT_EQ(notices.size(), 1u) << "an armed schedule is left alone";
  automation.setIsScheduleArmed(false);
  EXPECT_FALSE(sleepPrevented());
  // Disarming releases every prevention request and drops the status text.
  EXPECT_FALSE(automation.nextScheduleStatusText());
}

TEST_F(Automation, aSlotStartsAtItsStartOnceAndStopsAtItsEndMarkedDone) {
  auto& automation = build();
  const ScheduleSlot first = slot(u"1교시"_s, 9, 0, 9, 50);
  automation.setScheduleSlots({first});

  // One second before the start, nothing is requested yet and the countdown reads 00m 01s.
  tickAt(today(8, 59, 59));
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(automation.nextScheduleStatusText(), u"Next: 1교시 (09:00) · in 00m 01s"_s);

  // The tick at exactly the start time asks for the start once, as a slot start that is not sound
  // triggered and not quiet.
  tickAt(today(9, 0, 0));
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].scheduledSlot, first);
  EXPECT_FALSE(pending[0].isAITriggered);
  EXPECT_FALSE(pending[0].quietFailure);
  // The earlier request is still unanswered, so the pending query holds back a second request.
  tickAt(today(9, 0, 1));
  EXPECT_EQ(pending.size(), 1u) << "nothing more is asked while the start is under way";

  answer(true);
  EXPECT_EQ(automation.activeScheduledSlotID(), first.id);
  tickAt(today(9, 49, 59));
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(pending.empty());
  // The tick at exactly the end time stops the recording with markDone. stop() marks the slot, the
  // active slot clears, and the done mark is saved with the timetable.
  tickAt(today(9, 50, 0));
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(automation.activeScheduledSlotID());
  EXPECT_TRUE(automation.scheduleSlots()[0].isCompletedToday(AutomationModel::todayDateKey(now)));
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation.scheduleSlots());

  // A slot completed today is not started again, and with no slot left the status says so.
  tickAt(today(9, 50, 1));
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(automation.nextScheduleStatusText(), u"All scheduled sessions for today are complete"_s);
}

TEST_F(Automation, aFailedScheduledStartIsTriedAgainAfterAMinuteWithoutAWord) {
  auto& automation = build();
  automation.setScheduleSlots({slot(u"1교시"_s, 9, 0, 9, 50)});
  tickAt(today(9, 0, 0));
  // The start fails, so the state stays idle and no session begins.
  answer(false);
  // 59 seconds after the failed start is too soon to try again.
  tickAt(today(9, 0, 59));
  EXPECT_TRUE(pending.empty()) << "the minute has not passed";
  // At a full minute after the failure the same slot is asked for again.
  tickAt(today(9, 1, 0));
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(pending[0].quietFailure) << "the user was told of this slot's failure already";
  // The attempt is a space-separated text whose second field is today's date key.
  EXPECT_EQ(pending[0].attempt.section(u' ', 1), AutomationModel::todayDateKey(now));
}

TEST_F(Automation, theSoundTriggerStartsAfterItsHoldAndSavesTheClipAfterTheSilenceTimeout) {
  auto& automation = build();
  // 15 s is the shortest timeout the model accepts, as the last test shows.
  automation.setAiSilenceTimeoutSeconds(15);
  // Arming the sound trigger requests listening once and holds off sleep while waiting.
  automation.setIsAISoundAutoArmed(true);
  EXPECT_EQ(listenings, 1);
  EXPECT_TRUE(sleepPrevented());

  // Five ticks of sound are 1.25 s, under the default 1.5 s hold.
  listen(5, loud);
  EXPECT_TRUE(pending.empty()) << "1.25 s of sound is under the 1.5 s hold";
  // The sixth tick reaches 1.5 s, which produces one request that is sound triggered and tied to
  // no slot.
  listen(1, loud);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(pending[0].isAITriggered);
  EXPECT_FALSE(pending[0].scheduledSlot);
  // While the request is unanswered, further sound asks for nothing more.
  listen(20, loud);
  EXPECT_EQ(pending.size(), 1u) << "listening waits while the start is answered";
  answer(true);
  EXPECT_TRUE(automation.isCurrentRecordingAITriggered());

  // 59 quiet ticks are 14.75 s, which is counted as 14 whole seconds.
  listen(59, quiet);
  EXPECT_EQ(automation.aiSilentSeconds(), 14);
  // One loud tick during the recording resets the silence count to zero.
  listen(1, loud);
  EXPECT_EQ(automation.aiSilentSeconds(), 0) << "sound in the clip starts the silence again";
  listen(59, quiet);
  EXPECT_EQ(stops, 0);
  notices.clear();
  // The 60th quiet tick in a row reaches 15 s, so the clip stops once with the saved notice for 15
  // s. The clip number moves on to 2, and the trigger stays armed.
  listen(1, quiet);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(notices, std::vector<QString>{SoundTrigger::clipSavedNotice(15)});
  EXPECT_EQ(automation.aiClipSequenceNumber(), 2);
  EXPECT_TRUE(automation.isAISoundAutoArmed()) << "it listens for the next class";

  // Six loud ticks make 1.5 s of sound again, which asks for the next clip.
  listen(6, loud);
  EXPECT_EQ(pending.size(), 1u) << "the next clip starts on sound again";
}

TEST_F(Automation, aStoredTimetableThatCannotBeReadIsKeptUntilTheUserEditsTheTimetable) {
  // A stored entry with only an id and a title, which loading fails to read.
  const QByteArray unreadable = R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","title":"1교시"}])";
  settings().setData(timetableKey, unreadable);
  auto& automation = build();
  // Loading falls back to the default timetable of ten slots, keeps the stored bytes, and does not
  // arm.
  EXPECT_EQ(automation.scheduleSlots().size(), 10u) << "the default timetable stands in";
  EXPECT_EQ(notices, std::vector<QString>{u"The saved timetable could not be read; using the default timetable. The "
                                          u"saved one is kept until you change the timetable."_s});
  EXPECT_FALSE(automation.isScheduleArmed());

  // Marking a slot done and saving without a change from the user leaves the stored bytes
  // untouched.
  automation.markSlotCompletedToday(automation.scheduleSlots()[0].id);
  automation.saveSchedules(std::nullopt);
  EXPECT_EQ(settings().data(timetableKey), unreadable) << "a done mark is no edit of the user's";

  // Removing a slot is an edit by the user, so it overwrites the unreadable entry with the current
  // timetable.
  automation.removeScheduleSlot(automation.scheduleSlots().back().id);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation.scheduleSlots());
}

// One setter call, the getter for the same setting, its settings key, and the value that the
// model, the store and a reloaded model must all hold afterwards.
struct TakenWriteRow {
  const char* what;
  std::function<void(AutomationModel&)> write;
  std::function<double(const AutomationModel&)> read;
  const char* key;
  double expected;
};

TEST_F(Automation, aSoundTriggerSettingIsTakenOnlyAsLoadingWouldTakeIt) {
  auto& automation = build();
  // Starting values that the rejected rows below must leave in place.
  automation.setAiSilenceTimeoutSeconds(90);
  automation.setAiTriggerHoldSeconds(0.8);
  automation.setAiSoundThreshold(0.2);
  const auto timeout = [](const AutomationModel& m) { return double(m.aiSilenceTimeoutSeconds()); };
  const auto hold = [](const AutomationModel& m) { return m.aiTriggerHoldSeconds(); };
  const auto threshold = [](const AutomationModel& m) { return m.aiSoundThreshold(); };
  const double infinite = std::numeric_limits<double>::infinity();
  // Rows run in order on one model, so a rejected write expects the value left by the last
  // accepted one: 14 s keeps 90, 15 s is taken, a hold of 0.2 or infinity keeps 0.8, and
  // thresholds of 0.3 and 0.005 keep 0.2 while 0.25 is taken.
  const TakenWriteRow rows[] = {
      {"a silence shorter than loading takes", [](AutomationModel& m) { m.setAiSilenceTimeoutSeconds(14); }, timeout,
       "Brivora.aiSilenceTimeoutSeconds", 90},
      {"the shortest silence", [](AutomationModel& m) { m.setAiSilenceTimeoutSeconds(15); }, timeout,
       "Brivora.aiSilenceTimeoutSeconds", 15},
      {"a hold shorter than loading takes", [](AutomationModel& m) { m.setAiTriggerHoldSeconds(0.2); }, hold,
       "Brivora.aiTriggerHoldSeconds", 0.8},
      {"an endless hold", [=](AutomationModel& m) { m.setAiTriggerHoldSeconds(infinite); }, hold,
       "Brivora.aiTriggerHoldSeconds", 0.8},
      {"a threshold above the range", [](AutomationModel& m) { m.setAiSoundThreshold(0.3); }, threshold,
       "Brivora.aiSoundThreshold", 0.2},
      {"a threshold below the range", [](AutomationModel& m) { m.setAiSoundThreshold(0.005); }, threshold,
       "Brivora.aiSoundThreshold", 0.2},
      {"the highest threshold", [](AutomationModel& m) { m.setAiSoundThreshold(0.25); }, threshold,
       "Brivora.aiSoundThreshold", 0.25},
  };
  for (const auto& row : rows) {
    row.write(automation);
    EXPECT_EQ(row.read(automation), row.expected) << row.what;
    EXPECT_EQ(settings().doubleValue(QString::fromLatin1(row.key)), row.expected) << row.what;
    // Only four queries are given, with no clock, which is enough for a model that is only read
    // back.
    const AutomationModel::Queries idle{[] { return RecordingState::idle; }, [] { return false; },
                                        [] { return 0.0f; }, [] { return false; }};
    // A fresh model over the same settings, without restoreStoredState, must already read the
    // stored value from its constructor.
    AutomationModel reloaded(power, settings(), idle);
    EXPECT_EQ(row.read(reloaded), row.expected) << row.what << ": loads back as it was taken";
  }
}

}  // namespace
