#pragma once

#include "core/AppError.h"
#include "core/SavedMediaItem.h"
#include "core/WindowCandidate.h"
#include "core/ScheduleSlot.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ApplicationQuit;
class CaptureTargetModel;
class AudioInputsModel;
class AutomationModel;
struct AutomaticStart;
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
class SessionModel;
class SettingsStore;
class ShortcutManager;
class SpeakerVolume;
class StartupGateModel;

// The one observable state object of the application, which the views and
// the shell hold. Its state and operations live in parts it owns (the
// preferences and file naming, the live broadcast, the capture target, the
// audio inputs, the automation, the library, the start-up gate, the
// session), each a QObject with its own properties and signals, reached as
// constant properties; the flows that cross parts are its own. Main thread
// only.
//
// Its own methods are spread over several files by concern: construction
// and the wiring of the parts, the workspace's sound, the control bar's
// drawers, clock, window requests, the start of a session, session control,
// media actions, going live, and the automation's requests and switch.
class AppViewModel : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("model/preferences/PreferencesModel.h")
  Q_MOC_INCLUDE("model/live/LiveModel.h")
  Q_MOC_INCLUDE("model/capture/CaptureTargetModel.h")
  Q_MOC_INCLUDE("model/audio/AudioInputsModel.h")
  Q_MOC_INCLUDE("model/automation/AutomationModel.h")
  Q_MOC_INCLUDE("model/library/LibraryModel.h")
  Q_MOC_INCLUDE("model/startup/StartupGateModel.h")
  Q_MOC_INCLUDE("model/session/SessionModel.h")
  Q_PROPERTY(PreferencesModel* preferences READ preferencesPart CONSTANT)
  Q_PROPERTY(LiveModel* live READ livePart CONSTANT)
  Q_PROPERTY(CaptureTargetModel* captureTarget READ captureTargetPart CONSTANT)
  Q_PROPERTY(AudioInputsModel* audio READ audioPart CONSTANT)
  Q_PROPERTY(AutomationModel* automation READ automationPart CONSTANT)
  Q_PROPERTY(LibraryModel* library READ libraryPart CONSTANT)
  Q_PROPERTY(StartupGateModel* startupGate READ startupGatePart CONSTANT)
  Q_PROPERTY(SessionModel* session READ sessionPart CONSTANT)

 public:
  // What the model drives; created by the program and outliving the model.
  struct Services {
    RecordingEngine& engine;
    SpeakerVolume& speaker;
    MicrophoneDevices& microphones;
    PasswordStore& passwords;
    // The user's stored settings, read and written by the parts that keep them.
    SettingsStore& settings;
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
  CaptureTargetModel& captureTarget() const { return *captureTarget_; }
  AudioInputsModel& audio() const { return *audio_; }
  AutomationModel& automation() const { return *automation_; }
  LibraryModel& library() const { return *library_; }
  StartupGateModel& startupGate() const { return *startupGate_; }
  SessionModel& session() const { return *session_; }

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

  // Drawers.
  void toggleAudioMixerWindow();
  void toggleMicrophoneDrawer();
  void toggleLiveDrawer();
  void togglePresentationDrawer();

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
  // The running program's own file, selected in the file manager: where a
  // user finds the program to add it to the desktop's lists.
  void revealProgramInFileManager();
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

  // The sound trigger's switch: arming it first checks that the screen can
  // be recorded and that a window mode has its window.
  void toggleAISoundAutoMode();

 private:
  // Construction steps.
  void wireParts();
  PreferencesModel* preferencesPart() const { return preferences_.get(); }
  LiveModel* livePart() const { return live_.get(); }
  CaptureTargetModel* captureTargetPart() const { return captureTarget_.get(); }
  AudioInputsModel* audioPart() const { return audio_.get(); }
  AutomationModel* automationPart() const { return automation_.get(); }
  LibraryModel* libraryPart() const { return library_.get(); }
  StartupGateModel* startupGatePart() const { return startupGate_.get(); }
  SessionModel* sessionPart() const { return session_.get(); }
  void connectPresentationOverlay();
  void wireEngineCallbacks();
  void startMasterClockTimer();
  // The picked window while the capture target is a window: its application
  // is what the audio inputs isolate.
  std::optional<WindowCandidate> windowToIsolate() const;

  // The workspace's sound, as the start-up gate opens it.
  void openWorkspaceAudio(bool forceRestartMonitor, const std::function<void()>& running);
  void openForcedWorkspaceAudio();
  // Tells the engine what the user will record next (the target, the frame
  // rate, the codec and the format), so that the next recording's track is
  // made ahead for it.
  void expectNextRecording();
  // Selected in the file manager, or its folder opened when none selects.
  void revealPathInFileManager(const QString& path);


  std::unique_ptr<PreferencesModel> preferences_;
  // Before the parts whose questions read the session.
  std::unique_ptr<SessionModel> session_;

  RecordingEngine& engine_;

  std::unique_ptr<PermissionManager> permissionManager_;
  std::unique_ptr<ShortcutManager> shortcutManager_;
  std::shared_ptr<PresentationOverlayController> presentationOverlay_;
  std::unique_ptr<LiveModel> live_;
  std::unique_ptr<CaptureTargetModel> captureTarget_;
  // After the capture target: it asks for the window to isolate from its
  // construction on.
  std::unique_ptr<AudioInputsModel> audio_;
  std::unique_ptr<AutomationModel> automation_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<StartupGateModel> startupGate_;

  // A notice of the broadcast that came while its start was still going on.
  std::optional<QString> pendingLiveNotice_;
  QTimer* clockTimer_ = nullptr;
  std::optional<bool> preScheduleMicBackup_;

  // The one way a session starts (AppViewModelSessionStart.cpp), for a
  // recording and for a broadcast with a recording of its own: the checks
  // between its waits, once and in one order, and the engine's start.
  struct SessionStart {
    std::optional<ScheduleSlot> scheduledSlot;
    bool isAITriggered = false;
    std::function<void()> done;
    // A repeated automatic attempt whose failure the user was told of
    // already: it fails without a word.
    bool quietFailure = false;
    // A broadcast whose session lives only as long as it does; it writes a
    // file only when the live settings ask for a local backup.
    bool broadcastsLive = false;
  };
  // Refused at once, with `done` run, while another start or a session holds
  // the engine.
  void startSession(SessionStart start);
  // The start flow once the start-pending guard is held.
  void runStartFlow(SessionStart start);
  void continueStartAfterPermission(SessionStart start, bool screenCaptureAllowed);
  void applyScheduledMicrophoneThen(SessionStart start);
  void checkSpaceAndLaunchStart(SessionStart start);
  void launchSession(const SessionStart& start, const std::optional<QString>& outputPath);
  // Tells why (unless the start is quiet) and ends the start flow.
  void refuseStart(const SessionStart& start, const QString& message, double seconds);
  void endStartFlow(const SessionStart& start);

  // Recording session control (AppViewModelSession.cpp): what a recording's
  // start answer changes and the end of a stop.
  struct StoppedSession;
  // What a stop tells the user in place of the usual saved-file toast.
  struct StopNotice {
    QString saved;
    QString failed;
    double seconds = 3.4;
  };
  void finishStart(const SessionStart& start, const std::optional<AppError>& error);
  void revertFailedStart();
  void setMicrophoneForSession(bool enabled);
  // A stop that tells the user `notice` in place of the usual saved-file toast.
  void stopRecordingSession(bool markScheduleCompleted, const std::optional<StopNotice>& notice);
  void finishStop(const StoppedSession& stopped, const std::optional<QString>& file);
  void resetAfterSession();
  void publishSavedRecording(const StoppedSession& stopped, const QString& file, int droppedFrames);
  // The running session's file stopped taking samples (a full disk, an I/O
  // error, a packet it refused): the session ends, and its stop names the
  // file and the cause in place of the usual toasts. Kept from the report
  // until that stop.
  void endSessionAfterFileFailure(const QString& file, const QString& cause);
  struct FailedFile {
    QString path;
    QString cause;
  };
  std::optional<FailedFile> sessionFailedFile_;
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

  // Live broadcast (AppViewModelLive.cpp): joining a recording, and what a
  // broadcast's own start answer changes.
  void attachLiveBroadcastToRecording();
  void finishStandaloneLiveBroadcast(const SessionStart& start, const std::optional<AppError>& error,
                                     const std::optional<QString>& backupFile);
  void showLiveNotice(const QString& message);

  // The automation's requests (AppViewModelAutomation.cpp). A start it asks
  // for holds the start-pending guard from the request on.
  void startAutomaticRecording(const AutomaticStart& request);
  void listenForSoundTrigger();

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
