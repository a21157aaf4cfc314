// The ways out of the program: a quit that finishes a running recording
// first, the release of what must not outlive the process, and the exit on a
// termination or interrupt signal.
#include "model/AppViewModel.h"

#include "capture/RecordingEngine.h"
#include "core/SleepGuard.h"
#include "overlay/PresentationOverlayController.h"
#include "platform/system/ApplicationQuit.h"

#include <QPointer>

#include <memory>

namespace {

ApplicationQuit::Question saveBeforeQuittingQuestion() {
  return {AppBrand::fullName,
          ::tr("녹화 중인 영상을 저장하고 종료할까요?", "Save active recording before quitting?"),
          ::tr("현재 영상 녹화가 진행 중입니다. [저장 후 종료]를 누르면 지금까지 찍힌 영상을 안전하게 저장한 뒤 "
               "프로그램을 종료합니다.",
               "A recording is currently in progress. Click [Save & Quit] to safely finalize your file before "
               "closing " + AppBrand::fullName + "."),
          ::tr("저장 후 종료", "Save & Quit"), ::tr("취소", "Cancel")};
}

bool isRecordingRunning(RecordingState state) {
  return state == RecordingState::recording || state == RecordingState::paused;
}

}  // namespace

void AppViewModel::requestSafeQuit() {
  if (isRecordingRunning(recordingState_) && !quit_.confirm(saveBeforeQuittingQuestion())) return;
  finishRecordingThen([this] { quit_.terminate(); });
}

void AppViewModel::shutdownBeforeQuit() {
  presentationOverlay_->shutdown();
  engine_.shutdownAllAudio();
  sleepGuard_->releaseAssertions();
}

void AppViewModel::emergencyFinalizeAndExit() {
  finishRecordingThen([this] {
    shutdownBeforeQuit();
    quit_.exitProcess(0);
  });
}

void AppViewModel::finishRecordingThen(std::function<void()> end) {
  switch (recordingState_) {
    case RecordingState::idle:
      end();
      return;
    case RecordingState::recording:
    case RecordingState::paused:
      // Finished by the engine alone: no saved-media item, no toast.
      setRecordingState(RecordingState::stopping);
      engine_.stopRecording([model = QPointer<AppViewModel>(this), end](const std::optional<QString>&) {
        if (model) end();
      });
      return;
    case RecordingState::starting:
    case RecordingState::stopping: {
      // Ending now would leave the file that is being started or finished
      // damaged: wait until the session has settled, then decide again.
      auto settled = std::make_shared<QMetaObject::Connection>();
      *settled = connect(this, &AppViewModel::recordingStateChanged, this, [this, settled, end] {
        if (recordingState_ == RecordingState::starting || recordingState_ == RecordingState::stopping) return;
        disconnect(*settled);
        finishRecordingThen(end);
      });
      return;
    }
  }
}
