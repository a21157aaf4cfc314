#pragma once

// This header is still long because the session and clock, capture target,
// audio inputs and automation have not moved into
// parts of their own yet; each that moves takes its properties, signals and
// fields with it.

#include "audio/MicrophoneCapturer.h"
#include "core/AppError.h"
#include "core/CaptureTypes.h"
#include "core/FileFormats.h"
#include "core/Localization.h"
#include "core/SavedMediaItem.h"
#include "core/ScheduleSlot.h"
#include "core/WatermarkConfig.h"
#include "core/WindowCandidate.h"
#include "live/LiveSettings.h"
#include "model/ControlDrawerMode.h"
#include "model/DisplayEntry.h"
#include "model/automation/AutomaticStartRetry.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

class ApplicationQuit;
class DesktopWorkspace;
class FileChooser;
class FloatingWebcamBubbleController;
class LibraryModel;
class LiveModel;
class MicrophoneDevices;
class PasswordStore;
class PermissionManager;
class PointerLocation;
class PowerManagement;
class PreferencesModel;
class PresentationOverlayController;
class QTimer;
class RecordingEngine;
class ScreenCaptureService;
class ScreenList;
class ShortcutManager;
class SleepGuard;
class SpeakerVolume;
class StartupGateModel;
class SystemSpeakerVolumeController;

// The one observable state object of the application, which the views and
// the shell hold. Its state and operations live in parts it owns (the
// preferences and file naming, the live broadcast, the library, the
// start-up gate), each a QObject with its own properties and signals,
// reached as constant properties; what is not in a part yet, and the flows
// that cross parts, are its own. Main thread only. Every write of a property
// notifies, also of an equal value, and then runs the property's change
// effect (persisting, syncing the engine).
//
// Its own methods are spread over several files by concern: construction
// and the wiring of the parts, audio sync, workspace sound, capture target,
// audio inputs, clock, window requests, session control, media actions,
// going live, and the scheduler and sound trigger under automation/.
class AppViewModel : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("model/preferences/PreferencesModel.h")
  Q_MOC_INCLUDE("model/live/LiveModel.h")
  Q_MOC_INCLUDE("model/library/LibraryModel.h")
  Q_MOC_INCLUDE("model/startup/StartupGateModel.h")
  Q_PROPERTY(PreferencesModel* preferences READ preferencesPart CONSTANT)
  Q_PROPERTY(LiveModel* live READ livePart CONSTANT)
  Q_PROPERTY(LibraryModel* library READ libraryPart CONSTANT)
  Q_PROPERTY(StartupGateModel* startupGate READ startupGatePart CONSTANT)
  Q_PROPERTY(CaptureTargetMode targetMode READ targetMode WRITE setTargetMode NOTIFY targetModeChanged)
  Q_PROPERTY(QRectF areaRect READ areaRect WRITE setAreaRect NOTIFY areaRectChanged)
  Q_PROPERTY(AreaPreset selectedAreaPreset READ selectedAreaPreset WRITE setSelectedAreaPreset NOTIFY selectedAreaPresetChanged)
  Q_PROPERTY(std::optional<WindowCandidate> selectedWindow READ selectedWindow WRITE setSelectedWindow NOTIFY selectedWindowChanged)
  Q_PROPERTY(std::optional<WindowCandidate> hoveredWindow READ hoveredWindow WRITE setHoveredWindow NOTIFY hoveredWindowChanged)
  Q_PROPERTY(bool isPickingWindowActively READ isPickingWindowActively WRITE setIsPickingWindowActively NOTIFY isPickingWindowActivelyChanged)
  Q_PROPERTY(std::optional<uint32_t> selectedDisplayID READ selectedDisplayID WRITE setSelectedDisplayID NOTIFY selectedDisplayIDChanged)
  Q_PROPERTY(std::vector<DisplayEntry> availableDisplays READ availableDisplays WRITE setAvailableDisplays NOTIFY availableDisplaysChanged)
  Q_PROPERTY(bool isSystemAudioEnabled READ isSystemAudioEnabled WRITE setIsSystemAudioEnabled NOTIFY isSystemAudioEnabledChanged)
  Q_PROPERTY(bool isMicEnabled READ isMicEnabled WRITE setIsMicEnabled NOTIFY isMicEnabledChanged)
  Q_PROPERTY(double recordingSystemVolume READ recordingSystemVolume WRITE setRecordingSystemVolume NOTIFY recordingSystemVolumeChanged)
  Q_PROPERTY(double recordingMicVolume READ recordingMicVolume WRITE setRecordingMicVolume NOTIFY recordingMicVolumeChanged)
  Q_PROPERTY(double lectureListenVolume READ lectureListenVolume WRITE setLectureListenVolume NOTIFY lectureListenVolumeChanged)
  // Written through setSpeakerVolume, which also sets the device.
  Q_PROPERTY(double speakerVolume READ speakerVolume NOTIFY speakerVolumeChanged)
  Q_PROPERTY(ControlDrawerMode activeDrawer READ activeDrawer WRITE setActiveDrawer NOTIFY activeDrawerChanged)
  Q_PROPERTY(float systemAudioLevel READ systemAudioLevel WRITE setSystemAudioLevel NOTIFY systemAudioLevelChanged)
  Q_PROPERTY(std::vector<double> systemAudioBars READ systemAudioBars WRITE setSystemAudioBars NOTIFY systemAudioBarsChanged)
  Q_PROPERTY(float micAudioLevel READ micAudioLevel WRITE setMicAudioLevel NOTIFY micAudioLevelChanged)
  Q_PROPERTY(std::vector<double> micAudioBars READ micAudioBars WRITE setMicAudioBars NOTIFY micAudioBarsChanged)
  Q_PROPERTY(std::vector<MicrophoneDevice> availableMics READ availableMics WRITE setAvailableMics NOTIFY availableMicsChanged)
  Q_PROPERTY(std::optional<QString> selectedMicID READ selectedMicID WRITE setSelectedMicID NOTIFY selectedMicIDChanged)
  Q_PROPERTY(RecordingState recordingState READ recordingState WRITE setRecordingState NOTIFY recordingStateChanged)
  Q_PROPERTY(bool isRecordingBarCollapsed READ isRecordingBarCollapsed WRITE setIsRecordingBarCollapsed NOTIFY isRecordingBarCollapsedChanged)
  Q_PROPERTY(int elapsedSeconds READ elapsedSeconds WRITE setElapsedSeconds NOTIFY elapsedSecondsChanged)
  Q_PROPERTY(bool blackScreenWarning READ blackScreenWarning WRITE setBlackScreenWarning NOTIFY blackScreenWarningChanged)
  Q_PROPERTY(std::optional<QString> statusToastMessage READ statusToastMessage WRITE setStatusToastMessage NOTIFY statusToastMessageChanged)
  Q_PROPERTY(std::optional<SavedMediaItem> latestSavedItem READ latestSavedItem WRITE setLatestSavedItem NOTIFY latestSavedItemChanged)
  Q_PROPERTY(bool isConvertingGIF READ isConvertingGIF WRITE setIsConvertingGIF NOTIFY isConvertingGIFChanged)
  Q_PROPERTY(std::vector<ScheduleSlot> scheduleSlots READ scheduleSlots WRITE setScheduleSlots NOTIFY scheduleSlotsChanged)
  Q_PROPERTY(bool isScheduleArmed READ isScheduleArmed WRITE setIsScheduleArmed NOTIFY isScheduleArmedChanged)
  Q_PROPERTY(std::optional<QUuid> activeScheduledSlotID READ activeScheduledSlotID WRITE setActiveScheduledSlotID NOTIFY activeScheduledSlotIDChanged)
  Q_PROPERTY(std::optional<QString> nextScheduleStatusText READ nextScheduleStatusText WRITE setNextScheduleStatusText NOTIFY nextScheduleStatusTextChanged)
  Q_PROPERTY(QString currentClockText READ currentClockText WRITE setCurrentClockText NOTIFY currentClockTextChanged)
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
  Q_PROPERTY(bool isCurrentRecordingAITriggered READ isCurrentRecordingAITriggered WRITE setIsCurrentRecordingAITriggered NOTIFY isCurrentRecordingAITriggeredChanged)
  Q_PROPERTY(int aiSilentSeconds READ aiSilentSeconds WRITE setAiSilentSeconds NOTIFY aiSilentSecondsChanged)
  Q_PROPERTY(int aiClipSequenceNumber READ aiClipSequenceNumber WRITE setAiClipSequenceNumber NOTIFY aiClipSequenceNumberChanged)

 public:
  // What the model drives; created by the program and outliving the model.
  struct Services {
    RecordingEngine& engine;
    SpeakerVolume& speaker;
    MicrophoneDevices& microphones;
    PasswordStore& passwords;
    PowerManagement& power;
    ScreenList& screens;
    std::unique_ptr<PermissionManager> permissionManager;
    // Saved media and the save folder: opening, revealing, choosing.
    DesktopWorkspace& workspace;
    FileChooser& fileChooser;
    // Capture target and window picking: the window list under the pointer
    // and where the pointer is.
    ScreenCaptureService& screenCapture;
    PointerLocation& pointer;
    // Quit: the question before quitting a recording, and ending the program.
    ApplicationQuit& quit;
    // The presenter's annotation, which the engine also draws into window
    // recordings, and the floating webcam bubble.
    std::shared_ptr<PresentationOverlayController> presentationOverlay;
    std::unique_ptr<FloatingWebcamBubbleController> webcamBubble;
    // The wall clock the timetable and the sound trigger go by; the
    // system's when empty.
    std::function<QDateTime()> clock = {};
  };

  explicit AppViewModel(Services services, QObject* parent = nullptr);
  ~AppViewModel() override;

  // The parts.
  PreferencesModel& preferences() const { return *preferences_; }
  LiveModel& live() const { return *live_; }
  LibraryModel& library() const { return *library_; }
  StartupGateModel& startupGate() const { return *startupGate_; }

  // Published state.
  CaptureTargetMode targetMode() const { return targetMode_; }
  void setTargetMode(CaptureTargetMode value) { publish(targetMode_, value, &AppViewModel::targetModeChanged); }
  const QRectF& areaRect() const { return areaRect_; }
  void setAreaRect(const QRectF& value) { publish(areaRect_, value, &AppViewModel::areaRectChanged); }
  AreaPreset selectedAreaPreset() const { return selectedAreaPreset_; }
  void setSelectedAreaPreset(AreaPreset value) { publish(selectedAreaPreset_, value, &AppViewModel::selectedAreaPresetChanged); }
  const std::optional<WindowCandidate>& selectedWindow() const { return selectedWindow_; }
  void setSelectedWindow(const std::optional<WindowCandidate>& value) { publish(selectedWindow_, value, &AppViewModel::selectedWindowChanged); }
  const std::optional<WindowCandidate>& hoveredWindow() const { return hoveredWindow_; }
  void setHoveredWindow(const std::optional<WindowCandidate>& value) { publish(hoveredWindow_, value, &AppViewModel::hoveredWindowChanged); }
  bool isPickingWindowActively() const { return isPickingWindowActively_; }
  void setIsPickingWindowActively(bool value) { publish(isPickingWindowActively_, value, &AppViewModel::isPickingWindowActivelyChanged); }
  const std::optional<uint32_t>& selectedDisplayID() const { return selectedDisplayID_; }
  void setSelectedDisplayID(const std::optional<uint32_t>& value) { publish(selectedDisplayID_, value, &AppViewModel::selectedDisplayIDChanged); }
  const std::vector<DisplayEntry>& availableDisplays() const { return availableDisplays_; }
  void setAvailableDisplays(const std::vector<DisplayEntry>& value) { publish(availableDisplays_, value, &AppViewModel::availableDisplaysChanged); }
  bool isSystemAudioEnabled() const { return isSystemAudioEnabled_; }
  void setIsSystemAudioEnabled(bool value) { publish(isSystemAudioEnabled_, value, &AppViewModel::isSystemAudioEnabledChanged); }
  bool isMicEnabled() const { return isMicEnabled_; }
  void setIsMicEnabled(bool value) { publish(isMicEnabled_, value, &AppViewModel::isMicEnabledChanged); }
  double recordingSystemVolume() const { return recordingSystemVolume_; }
  void setRecordingSystemVolume(double value);
  double recordingMicVolume() const { return recordingMicVolume_; }
  void setRecordingMicVolume(double value);
  double lectureListenVolume() const { return lectureListenVolume_; }
  void setLectureListenVolume(double value);
  double speakerVolume() const { return speakerVolume_; }
  // Mirrors the device's volume without setting it.
  void storeSpeakerVolume(double value) { publish(speakerVolume_, value, &AppViewModel::speakerVolumeChanged); }
  ControlDrawerMode activeDrawer() const { return activeDrawer_; }
  void setActiveDrawer(ControlDrawerMode value);
  float systemAudioLevel() const { return systemAudioLevel_; }
  void setSystemAudioLevel(float value) { publish(systemAudioLevel_, value, &AppViewModel::systemAudioLevelChanged); }
  const std::vector<double>& systemAudioBars() const { return systemAudioBars_; }
  void setSystemAudioBars(const std::vector<double>& value) { publish(systemAudioBars_, value, &AppViewModel::systemAudioBarsChanged); }
  float micAudioLevel() const { return micAudioLevel_; }
  void setMicAudioLevel(float value) { publish(micAudioLevel_, value, &AppViewModel::micAudioLevelChanged); }
  const std::vector<double>& micAudioBars() const { return micAudioBars_; }
  void setMicAudioBars(const std::vector<double>& value) { publish(micAudioBars_, value, &AppViewModel::micAudioBarsChanged); }
  const std::vector<MicrophoneDevice>& availableMics() const { return availableMics_; }
  void setAvailableMics(const std::vector<MicrophoneDevice>& value) { publish(availableMics_, value, &AppViewModel::availableMicsChanged); }
  const std::optional<QString>& selectedMicID() const { return selectedMicID_; }
  void setSelectedMicID(const std::optional<QString>& value) { publish(selectedMicID_, value, &AppViewModel::selectedMicIDChanged); }
  RecordingState recordingState() const { return recordingState_; }
  void setRecordingState(RecordingState value) { publish(recordingState_, value, &AppViewModel::recordingStateChanged); }
  bool isRecordingBarCollapsed() const { return isRecordingBarCollapsed_; }
  void setIsRecordingBarCollapsed(bool value) { publish(isRecordingBarCollapsed_, value, &AppViewModel::isRecordingBarCollapsedChanged); }
  int elapsedSeconds() const { return elapsedSeconds_; }
  void setElapsedSeconds(int value) { publish(elapsedSeconds_, value, &AppViewModel::elapsedSecondsChanged); }
  bool blackScreenWarning() const { return blackScreenWarning_; }
  void setBlackScreenWarning(bool value) { publish(blackScreenWarning_, value, &AppViewModel::blackScreenWarningChanged); }
  const std::optional<QString>& statusToastMessage() const { return statusToastMessage_; }
  void setStatusToastMessage(const std::optional<QString>& value) { publish(statusToastMessage_, value, &AppViewModel::statusToastMessageChanged); }
  const std::optional<SavedMediaItem>& latestSavedItem() const { return latestSavedItem_; }
  void setLatestSavedItem(const std::optional<SavedMediaItem>& value) { publish(latestSavedItem_, value, &AppViewModel::latestSavedItemChanged); }
  bool isConvertingGIF() const { return isConvertingGIF_; }
  void setIsConvertingGIF(bool value) { publish(isConvertingGIF_, value, &AppViewModel::isConvertingGIFChanged); }
  const std::vector<ScheduleSlot>& scheduleSlots() const { return scheduleSlots_; }
  // An edit of the timetable, from whichever window: saved at once, and a
  // slot it switches on or adds arms the schedule.
  void setScheduleSlots(const std::vector<ScheduleSlot>& value);
  bool isScheduleArmed() const { return isScheduleArmed_; }
  void setIsScheduleArmed(bool value);
  const std::optional<QUuid>& activeScheduledSlotID() const { return activeScheduledSlotID_; }
  void setActiveScheduledSlotID(const std::optional<QUuid>& value) { publish(activeScheduledSlotID_, value, &AppViewModel::activeScheduledSlotIDChanged); }
  const std::optional<QString>& nextScheduleStatusText() const { return nextScheduleStatusText_; }
  void setNextScheduleStatusText(const std::optional<QString>& value) { publish(nextScheduleStatusText_, value, &AppViewModel::nextScheduleStatusTextChanged); }
  const QString& currentClockText() const { return currentClockText_; }
  void setCurrentClockText(const QString& value) { publish(currentClockText_, value, &AppViewModel::currentClockTextChanged); }
  int autoFillStartHour() const { return autoFillStartHour_; }
  void setAutoFillStartHour(int value) { publish(autoFillStartHour_, value, &AppViewModel::autoFillStartHourChanged); }
  int autoFillStartMinute() const { return autoFillStartMinute_; }
  void setAutoFillStartMinute(int value) { publish(autoFillStartMinute_, value, &AppViewModel::autoFillStartMinuteChanged); }
  int autoFillClassMinutes() const { return autoFillClassMinutes_; }
  void setAutoFillClassMinutes(int value) { publish(autoFillClassMinutes_, value, &AppViewModel::autoFillClassMinutesChanged); }
  int autoFillBreakMinutes() const { return autoFillBreakMinutes_; }
  void setAutoFillBreakMinutes(int value) { publish(autoFillBreakMinutes_, value, &AppViewModel::autoFillBreakMinutesChanged); }
  int autoFillSlotCount() const { return autoFillSlotCount_; }
  void setAutoFillSlotCount(int value) { publish(autoFillSlotCount_, value, &AppViewModel::autoFillSlotCountChanged); }
  bool autoFillSkipLunch() const { return autoFillSkipLunch_; }
  void setAutoFillSkipLunch(bool value) { publish(autoFillSkipLunch_, value, &AppViewModel::autoFillSkipLunchChanged); }
  bool isAISoundAutoArmed() const { return isAISoundAutoArmed_; }
  void setIsAISoundAutoArmed(bool value);
  int aiSilenceTimeoutSeconds() const { return aiSilenceTimeoutSeconds_; }
  void setAiSilenceTimeoutSeconds(int value);
  double aiTriggerHoldSeconds() const { return aiTriggerHoldSeconds_; }
  void setAiTriggerHoldSeconds(double value);
  double aiSoundThreshold() const { return aiSoundThreshold_; }
  void setAiSoundThreshold(double value);
  bool isCurrentRecordingAITriggered() const { return isCurrentRecordingAITriggered_; }
  void setIsCurrentRecordingAITriggered(bool value) { publish(isCurrentRecordingAITriggered_, value, &AppViewModel::isCurrentRecordingAITriggeredChanged); }
  int aiSilentSeconds() const { return aiSilentSeconds_; }
  void setAiSilentSeconds(int value) { publish(aiSilentSeconds_, value, &AppViewModel::aiSilentSecondsChanged); }
  int aiClipSequenceNumber() const { return aiClipSequenceNumber_; }
  void setAiClipSequenceNumber(int value) { publish(aiClipSequenceNumber_, value, &AppViewModel::aiClipSequenceNumberChanged); }

  // Derived state.
  bool isAudioBarExpanded() const { return activeDrawer_ != ControlDrawerMode::none; }
  void setAudioBarExpanded(bool expanded);

  // Collaborators the views and the shell reach.
  PermissionManager& permissionManager() const { return *permissionManager_; }
  ShortcutManager& shortcutManager() const { return *shortcutManager_; }
  PresentationOverlayController& presentationOverlay() const { return *presentationOverlay_; }

  // Window requests, set by the shell.
  std::function<void()> onRequestToggleScheduleWindow;
  std::function<void()> onRequestOpenSettingsWindow;
  std::function<void()> onRequestOpenPermissionWindow;
  std::function<void()> onRequestToggleAudioMixerWindow;
  std::function<void()> onRequestOpenLiveSetupWindow;
  std::function<void()> onRequestOpenLibraryWindow;
  std::function<void()> onRequestOpenLegalWindow;
  std::function<void()> onLanguageChanged;

  // Engine sync.
  void syncAudioVolumesAndIsolation();
  void refreshSpeakerVolume();

  // Toasts.
  void showToast(const QString& message, double duration = 3.4);

  // Capture target and window picking.
  void selectMode(CaptureTargetMode mode);
  void beginWindowPicking();
  void updateHoveredWindow(const QPointF& atScreenPoint);
  void confirmHoveredWindowSelection();
  void cancelWindowPicking();
  void selectDisplay(uint32_t id);
  QString currentDisplayShortBadge() const;
  void refreshAvailableDisplays();
  void applyAreaPreset(AreaPreset preset);

  // Audio inputs and drawers.
  void toggleSystemAudio();
  void toggleMicrophone();
  void selectMicrophone(const std::optional<QString>& id);
  void setSpeakerVolume(double volume);
  bool isLectureSpeakerIsolated() const;
  void toggleAudioMixerWindow();
  void toggleMicrophoneDrawer();
  void toggleLiveDrawer();
  void togglePresentationDrawer();
  void setRecordingBarCollapsed(bool collapsed);

  // Master clock.
  QString formattedElapsed() const;

  // Window requests and language.
  void toggleScheduleWindow();
  void openSettingsWindow(int tabIndex);
  void openPermissionGuideWindow();
  void openLiveSetupWindow();
  void openLibraryWindow();
  void openLegalTermsWindow();

  // Recording session control. `done` runs on the main thread once the
  // recording runs or the start was refused or failed.
  void toggleStartStopRecording();
  void startRecordingFlow(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered,
                          std::function<void()> done = {});
  void togglePauseResume();
  void stopActiveRecording(bool markScheduleCompleted = true);
  void restoreMicBackupIfNeeded();

  // Screenshots, GIFs and saved media.
  void takeScreenshot();
  void convertLatestVideoToGIF();
  void convertArbitraryVideoToGIF(const QString& videoPath);
  void dismissQuickPreview();
  void openSavedMedia(const SavedMediaItem& item);
  void revealInFileManager(const SavedMediaItem& item);
  void openSaveFolder();

  // Live broadcast.
  void startLiveBroadcast();
  void stopLiveBroadcast();

  // Quit.
  void requestSafeQuit();
  void shutdownBeforeQuit();
  void emergencyFinalizeAndExit();
  // The display server went away and the event loop will run no more; on
  // whichever thread met the loss: finishes a recording under way without
  // the main thread, within the quit's wait limit, and gives the words that
  // tell the user so and name the file.
  QString finishRecordingForLostDisplay();

  // Scheduler and sound trigger.
  void updateSleepGuardState();
  static QString todayDateKey(const QDateTime& date = QDateTime::currentDateTime());
  // Today's key by the clock the timetable goes by, for the views' done marks.
  QString currentDateKey() const;
  void saveSchedules(const std::optional<std::set<QUuid>>& previousEnabledIDs);
  void applyAutoFillClassSchedule(bool saveImmediately);
  void addEmptyScheduleSlot();
  void evaluateSchedulesTick(const QDateTime& now);
  void updateClockDisplay(const QDateTime& now);
  void evaluateAISoundWatcherTick();

  // Scheduler and sound trigger (automation/): editing the timetable and the
  // sound trigger's toggle with its checks.
  void removeScheduleSlot(const QUuid& id);
  void resetTodayCompletedFlags();
  void toggleAISoundAutoMode();

 signals:
  void targetModeChanged();
  void areaRectChanged();
  void selectedAreaPresetChanged();
  void selectedWindowChanged();
  void hoveredWindowChanged();
  void isPickingWindowActivelyChanged();
  void selectedDisplayIDChanged();
  void availableDisplaysChanged();
  void isSystemAudioEnabledChanged();
  void isMicEnabledChanged();
  void recordingSystemVolumeChanged();
  void recordingMicVolumeChanged();
  void lectureListenVolumeChanged();
  void speakerVolumeChanged();
  void activeDrawerChanged();
  void systemAudioLevelChanged();
  void systemAudioBarsChanged();
  void micAudioLevelChanged();
  void micAudioBarsChanged();
  void availableMicsChanged();
  void selectedMicIDChanged();
  void recordingStateChanged();
  void isRecordingBarCollapsedChanged();
  void elapsedSecondsChanged();
  void blackScreenWarningChanged();
  void statusToastMessageChanged();
  void latestSavedItemChanged();
  void isConvertingGIFChanged();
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

 private:
  template <typename T>
  void publish(T& field, const T& value, void (AppViewModel::*changed)()) {
    field = value;
    emit(this->*changed)();
  }
  static std::vector<double> idleMeterBars() { return std::vector<double>(16, 0.12); }

  // Construction steps.
  void loadStoredSettings();
  void wireParts();
  PreferencesModel* preferencesPart() const { return preferences_.get(); }
  LiveModel* livePart() const { return live_.get(); }
  LibraryModel* libraryPart() const { return library_.get(); }
  StartupGateModel* startupGatePart() const { return startupGate_.get(); }
  void connectPresentationOverlay();
  void wireEngineCallbacks();
  void startMasterClockTimer();
  void startAISoundWatcherTimer();
  QRectF activeCaptureFocusRect() const;

  // Settings persistence.

  // The workspace's sound, as the start-up gate opens it.
  void openWorkspaceAudio(bool forceRestartMonitor, const std::function<void()>& running);
  void openForcedWorkspaceAudio();

  // Scheduler and sound trigger (automation/).
  void restoreScheduleSlots();
  void restoreArmedAutomation();

  std::unique_ptr<PreferencesModel> preferences_;

  RecordingEngine& engine_;
  ScreenList& screens_;
  MicrophoneDevices& microphones_;
  std::unique_ptr<SystemSpeakerVolumeController> speakerControl_;

  std::unique_ptr<PermissionManager> permissionManager_;
  std::unique_ptr<ShortcutManager> shortcutManager_;
  std::shared_ptr<PresentationOverlayController> presentationOverlay_;
  std::unique_ptr<SleepGuard> sleepGuard_;
  std::unique_ptr<LiveModel> live_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<StartupGateModel> startupGate_;

  CaptureTargetMode targetMode_{CaptureTargetMode::area};
  QRectF areaRect_;
  AreaPreset selectedAreaPreset_{AreaPreset::free};
  std::optional<WindowCandidate> selectedWindow_;
  std::optional<WindowCandidate> hoveredWindow_;
  bool isPickingWindowActively_{false};
  std::optional<uint32_t> selectedDisplayID_;
  std::vector<DisplayEntry> availableDisplays_;
  bool isSystemAudioEnabled_{true};
  bool isMicEnabled_{false};
  double recordingSystemVolume_{1.0};
  double recordingMicVolume_{1.15};
  double lectureListenVolume_{1.0};
  double speakerVolume_{0.5};
  ControlDrawerMode activeDrawer_{ControlDrawerMode::none};
  float systemAudioLevel_{0};
  std::vector<double> systemAudioBars_{idleMeterBars()};
  float micAudioLevel_{0};
  std::vector<double> micAudioBars_{idleMeterBars()};
  std::vector<MicrophoneDevice> availableMics_;
  std::optional<QString> selectedMicID_;
  RecordingState recordingState_{RecordingState::idle};
  bool isRecordingBarCollapsed_{false};
  int elapsedSeconds_{0};
  bool blackScreenWarning_{false};
  std::optional<QString> statusToastMessage_;
  std::optional<SavedMediaItem> latestSavedItem_;
  bool isConvertingGIF_{false};
  std::vector<ScheduleSlot> scheduleSlots_;
  bool isScheduleArmed_{false};
  std::optional<QUuid> activeScheduledSlotID_;
  std::optional<QString> nextScheduleStatusText_;
  QString currentClockText_;
  int autoFillStartHour_{9};
  int autoFillStartMinute_{0};
  int autoFillClassMinutes_{50};
  int autoFillBreakMinutes_{10};
  int autoFillSlotCount_{10};
  bool autoFillSkipLunch_{true};
  bool isAISoundAutoArmed_{false};
  int aiSilenceTimeoutSeconds_{60};
  double aiTriggerHoldSeconds_{1.5};
  double aiSoundThreshold_{0.042};
  bool isCurrentRecordingAITriggered_{false};
  int aiSilentSeconds_{0};
  int aiClipSequenceNumber_{1};

  // A notice of the broadcast that came while its start was still going on.
  std::optional<QString> pendingLiveNotice_;
  const QString schedulesStorageKey_ = QStringLiteral("Brivora.scheduleSlots.v1");
  double aiActiveSoundAccumulated_ = 0;
  double aiSilentAccumulated_ = 0;
  QTimer* aiWatcherTimer_ = nullptr;
  QTimer* clockTimer_ = nullptr;
  // The pending clearing of the toast and the text it clears.
  QTimer* toastClearTimer_ = nullptr;
  QString toastClearMessage_;
  std::optional<bool> preScheduleMicBackup_;

  // Recording session control (AppViewModelSession.cpp): the start flow's
  // steps between its waits and the end of a stop.
  struct SessionStart {
    std::optional<ScheduleSlot> scheduledSlot;
    bool isAITriggered = false;
    std::function<void()> done;
    // A repeated automatic attempt whose failure the user was told of
    // already: it fails without a word.
    bool quietFailure = false;
  };
  struct StoppedSession;
  // What a stop tells the user in place of the usual saved-file toast.
  struct StopNotice {
    QString saved;
    QString failed;
    double seconds = 3.4;
  };
  // The start flow once the start-pending guard is held.
  void runStartFlow(SessionStart start);
  void continueStartAfterPermission(SessionStart start);
  void checkSpaceAndLaunchStart(SessionStart start);
  void finishStart(const SessionStart& start, const std::optional<AppError>& error);
  void revertFailedStart();
  void endStartFlow(const SessionStart& start);
  void tellStartFailure(const SessionStart& start, const QString& message, double seconds);
  void setMicrophoneForSession(bool enabled);
  // A stop that tells the user `notice` in place of the usual saved-file toast.
  void stopRecordingSession(bool markScheduleCompleted, const std::optional<StopNotice>& notice);
  void finishStop(const StoppedSession& stopped, const std::optional<QString>& file);
  void markSlotCompletedToday(const QUuid& slotID);
  void resetAfterSession();
  void publishSavedRecording(const StoppedSession& stopped, const QString& file, int droppedFrames);
  // The running session's file stopped taking samples (a full disk, an I/O
  // error): the session ends, and its stop names the file in place of the
  // usual toasts. Kept from the report until that stop.
  void endSessionAfterFileFailure(const QString& file);
  std::optional<QString> sessionFailedFile_;
  // A start is on its way from its first check until the engine has answered
  // or the start was refused; every other start (the live start too) is
  // refused meanwhile, so two engine starts never overlap.
  bool isStartInFlight_ = false;
  // The running session writes a file: only then does the free-space guard
  // apply and does a stop without a finished file count as a failure. Set by
  // whoever starts a session, cleared by the stop.
  bool sessionWritesFile_ = false;

  // Master clock (AppViewModelClock.cpp).
  void onEverySecondTick();
  void followSelectedWindow();
  void mirrorSpeakerVolume();

  // Live broadcast (AppViewModelLive.cpp): the steps of going live.
  void attachLiveBroadcastToRecording();
  void beginStandaloneLiveBroadcast();
  void continueStandaloneLiveBroadcast(bool screenCaptureAllowed);
  bool passesStandaloneLiveChecks(bool screenCaptureAllowed);
  void finishStandaloneLiveBroadcast(const std::optional<AppError>& error, const std::optional<QString>& backupFile);
  void showLiveNotice(const QString& message);

  // Scheduler and sound trigger (automation/): fields its implementation added.
  // Asks the start path once, holding the start-pending guard from the
  // request on; nothing is asked while another start is under way.
  void requestAutomationStart(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered);
  void noteAutomationStartResult(bool isAITriggered, const QString& attempt);
  AutomaticStartRetry scheduleStartRetry_;
  AutomaticStartRetry soundStartRetry_;
  QDateTime currentTime() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  std::function<QDateTime()> clock_;
  // The stored timetable could not be read: it stays in the file until the
  // user edits the timetable, so a bad update cannot wipe it.
  bool keepsUnreadableStoredTimetable_ = false;

  // Capture target and window picking: where the window list and the
  // pointer position come from.
  ScreenCaptureService& screenCapture_;
  PointerLocation& pointer_;

  // Quit: asks before ending a recording and ends the program.
  ApplicationQuit& quit_;
  // Runs `end` once no file is being started or finished any more, or once
  // the engine has had quitWaitLimit for it; `end` learns whether a file that
  // was being written has not been finished.
  void finishRecordingThen(std::function<void(bool fileLost)> end);
  void settleSessionThen(const std::function<void(bool fileLost)>& end);
  // The latest stop of a session that writes a file came back without one.
  // Set by the stop flow before it returns to idle.
  bool lastStopLostItsFile_ = false;

  // Saved media and save folder: collaborators of those actions.
  DesktopWorkspace& workspace_;
};
