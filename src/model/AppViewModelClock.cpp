// The one-second master clock: the wall-clock text, the elapsed times of a
// recording and of a broadcast, the free-space guard, following the picked
// window, mirroring the speaker volume and the timetable's tick.
#include "model/AppViewModel.h"

#include "core/DiskSpaceGuard.h"
#include "core/MainQueue.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/session/SessionModel.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int diskCheckEverySeconds = 10;

}  // namespace

void AppViewModel::startMasterClockTimer() {
  automation_->updateClockDisplay(automation_->currentTime());
  clockTimer_ = new QTimer(this);
  clockTimer_->setObjectName(u"masterClock"_s);
  clockTimer_->setInterval(1000);
  connect(clockTimer_, &QTimer::timeout, this, [this] { MainQueue::post(this, [this] { onEverySecondTick(); }); });
  clockTimer_->start();
}

void AppViewModel::onEverySecondTick() {
  const QDateTime now = automation_->currentTime();
  automation_->updateClockDisplay(now);

  if (session_->recordingState() == RecordingState::recording) {
    session_->setElapsedSeconds(session_->elapsedSeconds() + 1);
    // A session that writes no file (a broadcast alone) cannot fill the disk.
    if (sessionWritesFile_ && session_->elapsedSeconds() % diskCheckEverySeconds == 0) {
      library_->refreshDiskSpaceStatus();
      if (DiskSpaceGuard::isCriticallyFull(preferences_->saveDirectoryPath())) {
        // Told once the file is finished, so "saved" is never said too early.
        stopRecordingSession(
            true, StopNotice{::tr(u"🚨 디스크 여유 공간이 500MB 미만으로 떨어져 파일 손상을 막기 위해 지금까지 찍힌 영상을 안전하게 자동 저장했습니다!"_s,
                                  u"🚨 Low disk space (<500MB): Auto-saved your recording safely to prevent file corruption!"_s),
                             ::tr(u"🚨 디스크 여유 공간이 500MB 미만으로 떨어져 녹화를 멈췄지만, 영상 파일을 완성하지 못했습니다."_s,
                                  u"🚨 Low disk space (<500MB): The recording was stopped, but its file could not be completed."_s),
                             6.5});
        return;
      }
    }
  }

  if (live_->isLiveStreaming()) live_->setLiveElapsedSeconds(live_->liveElapsedSeconds() + 1);
  captureTarget_->followSelectedWindow();
  if (session_->activeDrawer() == ControlDrawerMode::audioMixer) audio_->mirrorSpeakerVolume();
  automation_->evaluateSchedulesTick(now);
}

