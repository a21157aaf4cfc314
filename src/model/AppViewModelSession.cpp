// One recording from the model's side: the record toggle, what its start's
// answer changes, pause and resume, the stop and the saved file it publishes.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "capture/export/VideoThumbnail.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/session/SessionModel.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Toast lengths in seconds. A file that failed mid-recording gets the longest toast, and a file
// that was never completed gets the next longest.
constexpr double sessionToastSeconds = 3.4;
constexpr double missingFileToastSeconds = 4.5;
constexpr double failedFileToastSeconds = 6.5;

// What the saved-file toast adds when pictures were lost on the way.
QString droppedFramesSentence(int count) {
  // The number is formatted once and used in both languages. Only a count of exactly 1 takes the
  // singular English sentence; 3 gives "3 frames were dropped."
  const QString number = QString::number(count);
  return ::tr(u"프레임 "_s + number + u"개가 누락되었습니다."_s,
              count == 1 ? u"1 frame was dropped."_s : number + u" frames were dropped."_s);
}

// The file is written in fragments: what was recorded plays up to the last
// one that reached the disk.
QString failedFileText(const QString& path, const QString& cause) {
  // Only the file name goes into the message, between typographic quotes, and never the folder;
  // "/a/b/x.mp4" shows as "“x.mp4”".
  const QString name = u"“"_s + QFileInfo(path).fileName() + u"”"_s;
  return ::tr(u"⚠️ 녹화 파일을 더 이상 쓸 수 없어("_s + cause + u") 녹화를 멈췄습니다. "_s
                  u"그때까지 녹화된 영상은 "_s + name + u"에 남아 있습니다."_s,
              u"⚠️ The recording stopped: its file could not be written any more ("_s + cause + u"). "_s
                  u"What was recorded until then is kept in "_s + name + u"."_s);
}

}  // namespace

// A snapshot taken when a stop begins and carried through the engine's asynchronous stop into
// finishStop. Its fields describe the session as it was at that moment, not the model's state when
// the engine answers.
struct AppViewModel::StoppedSession {
  bool markScheduleCompleted = true;
  std::optional<QUuid> slotID;
  QString durationText;
  bool expectedFile = false;
  std::optional<StopNotice> notice;
};

// A press while a session is starting or stopping does nothing. This keeps a second start out and
// stops a stop from running twice. A manual start has no slot and no AI trigger.
void AppViewModel::toggleStartStopRecording() {
  switch (session_->recordingState()) {
    case RecordingState::idle:
      startRecordingFlow(std::nullopt, false);
      return;
    case RecordingState::recording:
    case RecordingState::paused:
      stopActiveRecording(true);
      return;
    case RecordingState::starting:
    case RecordingState::stopping:
      return;
  }
}

// Starting.

void AppViewModel::startRecordingFlow(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered,
                                      std::function<void()> done) {
  // Every start goes through startSession's shared checks. The done callback, when given, runs
  // once the flow ends, whether it started, was refused or was skipped.
  startSession(SessionStart{scheduledSlot, isAITriggered, std::move(done)});
}

// This is the engine's answer to a recording start. It is reached only for starts that are not
// live broadcasts.
void AppViewModel::finishStart(const SessionStart& start, const std::optional<AppError>& error) {
  if (error) {
    revertFailedStart();
    // The meters and the sound trigger must hear the system again.
    engine_.startIdleSystemAudioMonitorIfPossible(captureTarget_->targetMode(), captureTarget_->selectedWindowID(),
                                                  false);
    refuseStart(start, ::tr(u"녹화 시작 실패: "_s, u"Recording failed to start: "_s) + error->message,
                sessionToastSeconds);
    return;
  }
  // Set only on a successful start. The stop copies it into StoppedSession::expectedFile.
  sessionWritesFile_ = true;
  session_->setRecordingState(RecordingState::recording);
  // Only scheduled and AI-triggered starts announce themselves, with the scheduled one checked
  // first. A manual start shows no toast.
  if (start.scheduledSlot) {
    const QString slot = start.scheduledSlot->title + u" ("_s + start.scheduledSlot->formattedTimeRange() + u")"_s;
    session_->showToast(::tr(u"⏰ 예약 녹화 시작: "_s, u"⏰ Scheduled recording started: "_s) + slot, sessionToastSeconds);
  } else if (start.isAITriggered) {
    const QString clip = QString::number(automation_->aiClipSequenceNumber());
    session_->showToast(::tr(u"✨ 강의 사운드 감지됨! AI 자동 녹화("_s + clip + u"회차)를 시작합니다."_s,
                             u"✨ Lecture sound detected! AI auto-recording (clip "_s + clip + u") started."_s),
                        sessionToastSeconds);
  }
  // Clears the in-flight flag so the next start can run, then calls done.
  endStartFlow(start);
}

void AppViewModel::revertFailedStart() {
  // Undoes what beginSession and the scheduled-microphone step set. The sleep guard is recomputed
  // last, once the state reads idle again.
  session_->setRecordingState(RecordingState::idle);
  automation_->setActiveScheduledSlotID(std::nullopt);
  automation_->setIsCurrentRecordingAITriggered(false);
  restoreMicBackupIfNeeded();
  automation_->updateSleepGuardState();
}

// The microphone rule of a scheduled slot.

void AppViewModel::setMicrophoneForSession(bool enabled) {
  audio_->setIsMicEnabled(enabled);
  audio_->configureEngineAudio();
}

void AppViewModel::restoreMicBackupIfNeeded() {
  // The backup exists only after a scheduled start. Resetting it before switching makes a second
  // call do nothing.
  if (!preScheduleMicBackup_) return;
  const bool backedUp = *preScheduleMicBackup_;
  preScheduleMicBackup_.reset();
  // The engine's audio is reconfigured only when the current setting differs from the backed-up
  // one.
  if (audio_->isMicEnabled() != backedUp) setMicrophoneForSession(backedUp);
}

// Pausing and resuming.

void AppViewModel::togglePauseResume() {
  // Only the recording and paused states toggle; in any other state the call does nothing.
  if (session_->recordingState() == RecordingState::recording) {
    engine_.setPaused(true);
    session_->setRecordingState(RecordingState::paused);
    session_->showToast(::tr(u"녹화가 일시정지되었습니다."_s, u"Recording paused."_s), sessionToastSeconds);
  } else if (session_->recordingState() == RecordingState::paused) {
    engine_.setPaused(false);
    session_->setRecordingState(RecordingState::recording);
    // Automation's silence count starts again from the moment of resuming.
    automation_->restartSilenceCount();
    session_->showToast(::tr(u"녹화를 이어서 진행합니다."_s, u"Recording resumed."_s), sessionToastSeconds);
  }
}

// Stopping.

void AppViewModel::stopActiveRecording(bool markScheduleCompleted) {
  // Without a notice, finishStop falls back to its default saved and missing-file texts.
  stopRecordingSession(markScheduleCompleted, std::nullopt);
}

void AppViewModel::stopRecordingSession(bool markScheduleCompleted, const std::optional<StopNotice>& notice) {
  const RecordingState state = session_->recordingState();
  // A stop that is already under way, a start that is still pending and the idle state all return
  // here. This means only one stop reaches the engine.
  if (state != RecordingState::recording && state != RecordingState::paused) return;
  // The slot ID, the elapsed text and the file expectation are read before the state changes and
  // before resetAfterSession clears them.
  const StoppedSession stopped{markScheduleCompleted, automation_->activeScheduledSlotID(), session_->formattedElapsed(),
                               sessionWritesFile_, notice};
  // The stopping state holds until finishStop calls resetAfterSession. Toggles and repeated stops
  // are ignored in the meantime.
  session_->setRecordingState(RecordingState::stopping);
  // If the model is destroyed before the engine answers, the QPointer reads null and the answer is
  // dropped.
  engine_.stopRecording([model = QPointer<AppViewModel>(this), stopped](std::optional<QString> file) {
    if (model) model->finishStop(stopped, file);
  });
}

void AppViewModel::finishStop(const StoppedSession& stopped, const std::optional<QString>& file) {
  // The recorded failure is read and cleared in one step, so the next session starts without it.
  const std::optional<FailedFile> failed = std::exchange(sessionFailedFile_, std::nullopt);
  // This is true only when a file was expected and the engine returned none. A broadcast without a
  // backup never sets it.
  lastStopLostItsFile_ = !file && stopped.expectedFile;
  // Only a recording that left a file (a finished one, or what a failed one
  // kept) is the slot's: without one, the slot may start again while its
  // time lasts.
  if (stopped.markScheduleCompleted && stopped.slotID && (file || failed)) {
    automation_->markSlotCompletedToday(*stopped.slotID);
  }
  // The reset runs before anything is published. The state already reads idle, and the microphone
  // is restored, whichever branch follows.
  resetAfterSession();
  // A returned file takes precedence over a recorded failure. With neither, a warning appears only
  // if a file was expected, so a broadcast that wrote nothing ends silently.
  if (file) {
    publishSavedRecording(stopped, *file, engine_.droppedFramesOfLastSession());
  } else if (failed) {
    session_->showToast(failedFileText(failed->path, failed->cause), failedFileToastSeconds);
    // The library is refreshed so the partly written file shows in it.
    library_->refreshMediaLibrary();
  } else if (stopped.expectedFile) {
    if (stopped.notice) {
      session_->showToast(stopped.notice->failed, stopped.notice->seconds);
    } else {
      session_->showToast(::tr(u"⚠️ 녹화 파일을 완성하지 못해 저장된 영상이 없습니다."_s,
                               u"⚠️ The recording file could not be completed; nothing was saved."_s),
                          missingFileToastSeconds);
    }
  }
}

// A writer fails only after it has taken samples, well into a session; the
// engine reports it before it answers the stop that follows.
void AppViewModel::endSessionAfterFileFailure(const QString& file, const QString& cause) {
  const RecordingState state = session_->recordingState();
  // The stopping state is accepted too. A failure reported while a stop is pending is still
  // recorded and picked up by that stop's finishStop, while the stop call below returns at its own
  // state check.
  if (state != RecordingState::recording && state != RecordingState::paused && state != RecordingState::stopping) return;
  sessionFailedFile_ = FailedFile{file, cause};
  // Like the file's own stop: a scheduled class is not recorded again into a full disk.
  stopActiveRecording(true);
}

// The state becomes idle before the microphone backup is restored and the sleep guard is updated,
// so the guard sees the session as ended.
void AppViewModel::resetAfterSession() {
  automation_->sessionEnded();
  live_->resetAfterBroadcast();
  sessionWritesFile_ = false;
  session_->setRecordingState(RecordingState::idle);
  restoreMicBackupIfNeeded();
  automation_->updateSleepGuardState();
}

void AppViewModel::publishSavedRecording(const StoppedSession& stopped, const QString& file, int droppedFrames) {
  // The lambda copies everything it needs and holds the model only through a QPointer. It can
  // therefore run later from the thumbnail callback, even after the model is gone.
  const auto publish = [model = QPointer<AppViewModel>(this), stopped, file, droppedFrames](
                           SavedMediaItem::Kind kind, std::optional<QImage> thumbnail) {
    if (!model) return;
    const SavedMediaItem item(file, kind, std::move(thumbnail), stopped.durationText);
    model->session_->setLatestSavedItem(item);
    model->library_->refreshMediaLibrary();
    // The dropped-frames sentence is appended only for a positive count; 0 adds nothing.
    const QString dropped = droppedFrames > 0 ? u" — "_s + droppedFramesSentence(droppedFrames) : QString();
    // A notice's saved text wins. Otherwise the default toast appears only while AI sound
    // auto-recording is not armed, and while it is armed no toast is shown.
    if (stopped.notice) {
      model->session_->showToast(stopped.notice->saved + dropped, stopped.notice->seconds);
    } else if (!model->automation_->isAISoundAutoArmed()) {
      const QString saved = kind == SavedMediaItem::Kind::audio
                                ? ::tr(u"음성 파일(.m4a) 저장 완료: "_s, u"Audio (.m4a) saved: "_s)
                                : ::tr(u"영상 저장 완료: "_s, u"Video saved: "_s);
      model->session_->showToast(saved + item.filename() + dropped, sessionToastSeconds);
    }
  };
  // The suffix is compared in lower case, so "A.M4A" counts as audio. Audio is published at once,
  // without a thumbnail.
  if (QFileInfo(file).suffix().toLower() == u"m4a"_s) {
    publish(SavedMediaItem::Kind::audio, std::nullopt);
    return;
  }
  // The picture is taken off the main thread; a new recording may start meanwhile.
  GifConverter::generateVideoThumbnail(file, [publish](std::optional<QImage> thumbnail) {
    publish(SavedMediaItem::Kind::video, std::move(thumbnail));
  });
}
