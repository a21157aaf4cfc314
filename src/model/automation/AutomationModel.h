#pragma once

#include "core/CaptureTypes.h"
#include "core/ScheduleSlot.h"
#include "model/Publish.h"
#include "model/automation/AutomaticStartRetry.h"
#include "model/automation/AutomationSettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class PowerManagement;
class QTimer;
class SettingsStore;
class SleepGuard;

// A recording the automation asks the start path for. Handed back to
// AutomationModel::startAnswered once that start is through.
struct AutomaticStart {
  std::optional<ScheduleSlot> scheduledSlot;
  bool isAITriggered = false;
  // The user has been told already that this attempt fails: it fails quietly.
  bool quietFailure = false;
  // What was tried (a slot on a day, or the sound trigger).
  QString attempt;
};

// What records on its own: the daily timetable with its master switch, and
// the sound trigger that starts a clip on lecture sound and saves it after
// silence; the two exclude each other. It keeps the machine awake while
// either is armed or a recording or broadcast runs. Starting and stopping a
// recording are flows of the whole model: the part asks for them with
// `startRequested` and `stopRequested`, and reads the session through the
// queries it is given. Every write notifies, also of an equal value, and
// then runs its effect (storing the value, re-evaluating the timetable); a
// stored setting loading would refuse (AutomationSettings.h) is refused by
// the write too.
// What the user is to be told goes out as `notice`. Main thread only.
class AutomationModel : public QObject {
  Q_OBJECT
  // The clock, the schedule's status and the sound trigger's counters are
  // the model's own: read-only to the views.
  Q_PROPERTY(std::vector<ScheduleSlot> scheduleSlots READ scheduleSlots WRITE setScheduleSlots NOTIFY scheduleSlotsChanged)
  Q_PROPERTY(bool isScheduleArmed READ isScheduleArmed WRITE setIsScheduleArmed NOTIFY isScheduleArmedChanged)
  Q_PROPERTY(std::optional<QUuid> activeScheduledSlotID READ activeScheduledSlotID NOTIFY activeScheduledSlotIDChanged)
  Q_PROPERTY(std::optional<QString> nextScheduleStatusText READ nextScheduleStatusText NOTIFY nextScheduleStatusTextChanged)
  Q_PROPERTY(QString currentClockText READ currentClockText NOTIFY currentClockTextChanged)
  Q_PROPERTY(int autoFillStartHour READ autoFillStartHour WRITE setAutoFillStartHour NOTIFY autoFillStartHourChanged)
  Q_PROPERTY(int autoFillStartMinute READ autoFillStartMinute WRITE setAutoFillStartMinute NOTIFY autoFillStartMinuteChanged)
  Q_PROPERTY(int autoFillClassMinutes READ autoFillClassMinutes WRITE setAutoFillClassMinutes NOTIFY autoFillClassMinutesChanged)
  Q_PROPERTY(int autoFillBreakMinutes READ autoFillBreakMinutes WRITE setAutoFillBreakMinutes NOTIFY autoFillBreakMinutesChanged)
  Q_PROPERTY(int autoFillSlotCount READ autoFillSlotCount WRITE setAutoFillSlotCount NOTIFY autoFillSlotCountChanged)
  Q_PROPERTY(bool autoFillSkipLunch READ autoFillSkipLunch WRITE setAutoFillSkipLunch NOTIFY autoFillSkipLunchChanged)
  Q_PROPERTY(bool isAISoundAutoArmed READ isAISoundAutoArmed WRITE setIsAISoundAutoArmed NOTIFY isAISoundAutoArmedChanged)
  Q_PROPERTY(int aiSilenceTimeoutSeconds READ aiSilenceTimeoutSeconds WRITE setAiSilenceTimeoutSeconds NOTIFY aiSilenceTimeoutSecondsChanged)
  Q_PROPERTY(double aiTriggerHoldSeconds READ aiTriggerHoldSeconds WRITE setAiTriggerHoldSeconds NOTIFY aiTriggerHoldSecondsChanged)
  Q_PROPERTY(double aiSoundThreshold READ aiSoundThreshold WRITE setAiSoundThreshold NOTIFY aiSoundThresholdChanged)
  Q_PROPERTY(bool isCurrentRecordingAITriggered READ isCurrentRecordingAITriggered NOTIFY isCurrentRecordingAITriggeredChanged)
  Q_PROPERTY(int aiSilentSeconds READ aiSilentSeconds NOTIFY aiSilentSecondsChanged)
  Q_PROPERTY(int aiClipSequenceNumber READ aiClipSequenceNumber NOTIFY aiClipSequenceNumberChanged)

 public:
  // What the part reads of the rest of the model, asked each time it needs it.
  struct Queries {
    std::function<RecordingState()> recordingState;
    // A start is on its way and not answered yet.
    std::function<bool()> isStartInFlight;
    // The system audio's level as the meters last showed it.
    std::function<float()> systemAudioLevel;
    std::function<bool()> isLiveStreaming;
    // The wall clock the timetable and the sound trigger go by; the
    // system's when empty.
    std::function<QDateTime()> clock = {};
  };

  // Reads the sound trigger's stored settings and starts the sound watcher,
  // which looks at the level four times a second.
  AutomationModel(PowerManagement& power, SettingsStore& settings, Queries queries, QObject* parent = nullptr);
  ~AutomationModel() override;

  // Reads the stored timetable and switches; once, at launch, when its
  // notices and requests are listened to.
  void restoreStoredState();

  const std::vector<ScheduleSlot>& scheduleSlots() const { return scheduleSlots_; }
  // An edit of the timetable, from whichever window: saved at once, and a
  // slot it switches on or adds arms the schedule.
  void setScheduleSlots(const std::vector<ScheduleSlot>& value);
  bool isScheduleArmed() const { return isScheduleArmed_; }
  void setIsScheduleArmed(bool value);
  const std::optional<QUuid>& activeScheduledSlotID() const { return activeScheduledSlotID_; }
  void setActiveScheduledSlotID(const std::optional<QUuid>& value) { publish(this, activeScheduledSlotID_, value, &AutomationModel::activeScheduledSlotIDChanged); }
  const std::optional<QString>& nextScheduleStatusText() const { return nextScheduleStatusText_; }
  void setNextScheduleStatusText(const std::optional<QString>& value) { publish(this, nextScheduleStatusText_, value, &AutomationModel::nextScheduleStatusTextChanged); }
  const QString& currentClockText() const { return currentClockText_; }
  void setCurrentClockText(const QString& value) { publish(this, currentClockText_, value, &AutomationModel::currentClockTextChanged); }
  int autoFillStartHour() const { return autoFillStartHour_; }
  void setAutoFillStartHour(int value) { publish(this, autoFillStartHour_, value, &AutomationModel::autoFillStartHourChanged); }
  int autoFillStartMinute() const { return autoFillStartMinute_; }
  void setAutoFillStartMinute(int value) { publish(this, autoFillStartMinute_, value, &AutomationModel::autoFillStartMinuteChanged); }
  int autoFillClassMinutes() const { return autoFillClassMinutes_; }
  void setAutoFillClassMinutes(int value) { publish(this, autoFillClassMinutes_, value, &AutomationModel::autoFillClassMinutesChanged); }
  int autoFillBreakMinutes() const { return autoFillBreakMinutes_; }
  void setAutoFillBreakMinutes(int value) { publish(this, autoFillBreakMinutes_, value, &AutomationModel::autoFillBreakMinutesChanged); }
  int autoFillSlotCount() const { return autoFillSlotCount_; }
  void setAutoFillSlotCount(int value) { publish(this, autoFillSlotCount_, value, &AutomationModel::autoFillSlotCountChanged); }
  bool autoFillSkipLunch() const { return autoFillSkipLunch_; }
  void setAutoFillSkipLunch(bool value) { publish(this, autoFillSkipLunch_, value, &AutomationModel::autoFillSkipLunchChanged); }
  bool isAISoundAutoArmed() const { return isAISoundAutoArmed_; }
  void setIsAISoundAutoArmed(bool value);
  int aiSilenceTimeoutSeconds() const { return aiSilenceTimeoutSeconds_; }
  void setAiSilenceTimeoutSeconds(int value);
  double aiTriggerHoldSeconds() const { return aiTriggerHoldSeconds_; }
  void setAiTriggerHoldSeconds(double value);
  double aiSoundThreshold() const { return aiSoundThreshold_; }
  void setAiSoundThreshold(double value);
  bool isCurrentRecordingAITriggered() const { return isCurrentRecordingAITriggered_; }
  void setIsCurrentRecordingAITriggered(bool value) { publish(this, isCurrentRecordingAITriggered_, value, &AutomationModel::isCurrentRecordingAITriggeredChanged); }
  int aiSilentSeconds() const { return aiSilentSeconds_; }
  void setAiSilentSeconds(int value) { publish(this, aiSilentSeconds_, value, &AutomationModel::aiSilentSecondsChanged); }
  int aiClipSequenceNumber() const { return aiClipSequenceNumber_; }
  void setAiClipSequenceNumber(int value) { publish(this, aiClipSequenceNumber_, value, &AutomationModel::aiClipSequenceNumberChanged); }

  // The clock the timetable goes by.
  QDateTime currentTime() const { return queries_.clock ? queries_.clock() : QDateTime::currentDateTime(); }
  static QString todayDateKey(const QDateTime& date = QDateTime::currentDateTime());
  // Today's key by the clock the timetable goes by, for the views' done marks.
  QString currentDateKey() const;

  // The timetable (AutomationSchedule.cpp). Only an edit passes the set of
  // slots that were switched on before it.
  void saveSchedules(const std::optional<std::set<QUuid>>& previousEnabledIDs);
  void evaluateSchedulesTick(const QDateTime& now);
  void updateClockDisplay(const QDateTime& now);

  // Editing the timetable (AutomationScheduleEditing.cpp).
  void applyAutoFillClassSchedule(bool saveImmediately);
  void addEmptyScheduleSlot();
  void removeScheduleSlot(const QUuid& id);
  void resetTodayCompletedFlags();

  // The sound trigger (AutomationSoundTrigger.cpp): one look at the level.
  void evaluateAISoundWatcherTick();

  // What the recording session tells the part.
  // A recording is starting, for the slot or the sound trigger, or by hand.
  void beginSession(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered);
  // A paused recording goes on: its silence counts from nothing.
  void restartSilenceCount();
  // The recording is over, with or without a file.
  void sessionEnded();
  // The slot's recording left a file today. No edit of the user's: it arms nothing.
  void markSlotCompletedToday(const QUuid& slotID);
  // The start path is through with an automatic start it was asked for.
  void startAnswered(const AutomaticStart& start);

  // Keeps the machine awake while anything runs or waits to record.
  void updateSleepGuardState();
  void releaseSleepGuard();

 signals:
  void scheduleSlotsChanged();
  void isScheduleArmedChanged();
  void activeScheduledSlotIDChanged();
  void nextScheduleStatusTextChanged();
  void currentClockTextChanged();
  void autoFillStartHourChanged();
  void autoFillStartMinuteChanged();
  void autoFillClassMinutesChanged();
  void autoFillBreakMinutesChanged();
  void autoFillSlotCountChanged();
  void autoFillSkipLunchChanged();
  void isAISoundAutoArmedChanged();
  void aiSilenceTimeoutSecondsChanged();
  void aiTriggerHoldSecondsChanged();
  void aiSoundThresholdChanged();
  void isCurrentRecordingAITriggeredChanged();
  void aiSilentSecondsChanged();
  void aiClipSequenceNumberChanged();
  // Something to tell the user, for `seconds`.
  void notice(const QString& message, double seconds);
  // Asked at most once while no recording runs and no start is under way;
  // the asker is to hold the start-pending guard from here on.
  void startRequested(const AutomaticStart& start);
  void stopRequested(bool markScheduleCompleted);
  // The sound trigger was armed: it listens to the system audio, which must
  // be captured and heard between recordings.
  void listeningNeeded();

 private:
  void loadStoredSettings();
  void restoreScheduleSlots();
  void restoreArmedSwitches();
  void requestStart(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered);
  void tell(const QString& message, double seconds = noticeSeconds) { emit notice(message, seconds); }
  static constexpr double noticeSeconds = 3.4;

  SettingsStore& settings_;
  Queries queries_;
  std::unique_ptr<SleepGuard> sleepGuard_;
  QTimer* soundWatcherTimer_ = nullptr;

  std::vector<ScheduleSlot> scheduleSlots_;
  bool isScheduleArmed_{AutomationSettings::isScheduleArmed.fallback};
  std::optional<QUuid> activeScheduledSlotID_;
  std::optional<QString> nextScheduleStatusText_;
  QString currentClockText_;
  int autoFillStartHour_{9};
  int autoFillStartMinute_{0};
  int autoFillClassMinutes_{50};
  int autoFillBreakMinutes_{10};
  int autoFillSlotCount_{10};
  bool autoFillSkipLunch_{true};
  bool isAISoundAutoArmed_{AutomationSettings::isAISoundAutoArmed.fallback};
  int aiSilenceTimeoutSeconds_{AutomationSettings::aiSilenceTimeoutSeconds.fallback};
  double aiTriggerHoldSeconds_{AutomationSettings::aiTriggerHoldSeconds.fallback};
  double aiSoundThreshold_{AutomationSettings::aiSoundThreshold.fallback};
  bool isCurrentRecordingAITriggered_{false};
  int aiSilentSeconds_{0};
  int aiClipSequenceNumber_{1};

  double aiActiveSoundAccumulated_ = 0;
  double aiSilentAccumulated_ = 0;
  // After a failed automatic start the next attempt waits, and its failure
  // is told once.
  AutomaticStartRetry scheduleStartRetry_;
  AutomaticStartRetry soundStartRetry_;
  // The stored timetable could not be read: it stays in the file until the
  // user edits the timetable, so a bad update cannot wipe it.
  bool keepsUnreadableStoredTimetable_ = false;
};
