// The ways out of the program: a quit that finishes a running recording
// first, the release of what must not outlive the process, the exit on a
// termination or interrupt signal, and the end when the display server goes
// away.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/Localization.h"
#include "model/automation/AutomationModel.h"
#include "model/session/SessionModel.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/system/ApplicationQuit.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// How long a quit waits for the engine to finish or settle a file. A writer
// that hangs must not keep the program from ever ending; a file it has not
// finished by then is given up, and the signal path says so by its status.
constexpr std::chrono::seconds quitWaitLimit{60};
constexpr int exitStatusFileLost = 1;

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

bool isSessionChanging(RecordingState state) {
  return state == RecordingState::starting || state == RecordingState::stopping;
}

}  // namespace

void AppViewModel::requestSafeQuit() {
  if (isRecordingRunning(session_->recordingState()) && !quit_.confirm(saveBeforeQuittingQuestion())) return;
  finishRecordingThen([this](bool) { quit_.terminate(); });
}

void AppViewModel::shutdownBeforeQuit() {
  presentationOverlay_->shutdown();
  engine_.shutdownAllAudio();
  automation_->releaseSleepGuard();
}

void AppViewModel::emergencyFinalizeAndExit() {
  finishRecordingThen([this](bool fileLost) {
    shutdownBeforeQuit();
    quit_.exitProcess(fileLost ? exitStatusFileLost : 0);
  });
}

QString AppViewModel::finishRecordingForLostDisplay() {
  const QString lost = ::tr("디스플레이 서버와의 연결이 끊어져 프로그램을 종료합니다.",
                            "The connection to the display server was lost; the program ends.");
  engine_.stopMakingAhead();
  if (session_->recordingState() == RecordingState::idle) return lost;
  if (const auto file = engine_.finishForExit(quitWaitLimit)) {
    return lost + u'\n' + ::tr("녹화 파일을 저장했습니다: %1", "The recording was saved: %1").arg(*file);
  }
  // A broadcast alone leaves no file behind.
  if (!sessionWritesFile_) return lost;
  return lost + u'\n' + ::tr("녹화를 마무리하지 못했습니다.", "The recording could not be finished.");
}

void AppViewModel::finishRecordingThen(std::function<void(bool fileLost)> end) {
  // No recording follows: the stop opens no encoder for one.
  engine_.stopMakingAhead();
  if (session_->recordingState() == RecordingState::idle) {
    end(false);
    return;
  }
  // Whichever comes first ends the wait, once: the settled session or the deadline.
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(end));
  auto* deadline = new QTimer(this);
  deadline->setObjectName(u"quitDeadline"_s);
  deadline->setSingleShot(true);
  const auto endOnce = [pending, deadline = QPointer<QTimer>(deadline)](bool fileLost) {
    if (!*pending) return;
    const auto end = std::exchange(*pending, nullptr);
    if (deadline) deadline->deleteLater();
    end(fileLost);
  };
  connect(deadline, &QTimer::timeout, this, [endOnce] { endOnce(true); });
  deadline->start(quitWaitLimit);
  settleSessionThen(endOnce);
}

void AppViewModel::settleSessionThen(const std::function<void(bool fileLost)>& end) {
  if (session_->recordingState() == RecordingState::idle) {
    end(false);
    return;
  }
  if (isRecordingRunning(session_->recordingState())) {
    // Finished by the engine alone: no saved-media item, no toast.
    const bool writesFile = sessionWritesFile_;
    session_->setRecordingState(RecordingState::stopping);
    engine_.stopRecording([model = QPointer<AppViewModel>(this), end, writesFile](const std::optional<QString>& file) {
      if (model) end(writesFile && !file);
    });
    return;
  }
  // Ending now would leave the file that is being started or finished
  // damaged: wait until the session has settled, then decide again.
  const bool wasStopping = session_->recordingState() == RecordingState::stopping;
  auto settled = std::make_shared<QMetaObject::Connection>();
  *settled = connect(session_.get(), &SessionModel::recordingStateChanged, this, [this, settled, end, wasStopping] {
    if (isSessionChanging(session_->recordingState())) return;
    disconnect(*settled);
    if (wasStopping && session_->recordingState() == RecordingState::idle) {
      end(lastStopLostItsFile_);
      return;
    }
    settleSessionThen(end);
  });
}
