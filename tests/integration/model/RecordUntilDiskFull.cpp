// Records the whole screen through the application model over the real
// services into the folder named by its argument until, a few seconds in,
// the disk is full for it: the kernel refuses every write past the file's
// size then and a little more (RLIMIT_FSIZE; SIGXFSZ ignored, so a write
// fails with EFBIG instead of ending the process), cutting the next movie
// fragment off part-way. On stdout it says "limited <seconds>" at that
// moment (since the recording began), and once the model is idle again
// "toast <text>" and "file <path>", then exits with status 0.

#include "EventLoopWait.h"
#include "RealServicesModel.h"

#include "core/Localization.h"
#include "fakes/FakeApplicationQuit.h"
#include "model/session/SessionModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <chrono>
#include <csignal>
#include <cstdio>

#include <sys/resource.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Past the second key frame (one every two seconds), so that complete
// fragments are on disk and a later one is cut off.
constexpr double recordBeforeLimitSeconds = 4.5;
// Room for part of the next fragment, never all of it.
constexpr rlim_t roomLeftBytes = 16 * 1024;

QString recordedFile(const QString& folder) {
  const QFileInfoList files = QDir(folder).entryInfoList({u"*.mp4"_s}, QDir::Files);
  return files.size() == 1 ? files.front().absoluteFilePath() : QString();
}

int fail(const char* why) {
  std::fprintf(stderr, "cannot record until the disk is full: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <save folder>\n", argv[0]);
    return 2;
  }
  std::signal(SIGXFSZ, SIG_IGN);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  FakeApplicationQuit quit;
  RealServicesModel real(folder, quit);
  AppViewModel& model = real.model();
  L10n::setCurrent(AppLanguage::en);

  if (!real.waitUntilUnlocked()) return fail("the workspace stayed locked");
  model.captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  model.preferences().setUseHEVC(false);
  model.toggleStartStopRecording();
  if (!spinUntil([&] { return model.session().recordingState() == RecordingState::recording; }, 20s)) {
    return fail("the recording did not start");
  }
  QElapsedTimer clock;
  clock.start();
  const auto seconds = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e9; };
  if (!spinUntil([&] { return seconds() >= recordBeforeLimitSeconds && !recordedFile(folder).isEmpty(); }, 20s)) {
    return fail("no file appeared");
  }
  const QString file = recordedFile(folder);

  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return fail("the file size limit is unknown");
  limit.rlim_cur = static_cast<rlim_t>(QFileInfo(file).size()) + roomLeftBytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return fail("the file size limit was refused");
  std::printf("limited %.3f\n", seconds());
  std::fflush(stdout);

  if (!spinUntil([&] { return model.session().recordingState() == RecordingState::idle; }, 30s)) {
    return fail("the recording went on into a full disk");
  }
  std::printf("toast %s\nfile %s\n", model.session().statusToastMessage().value_or(QString()).toUtf8().constData(),
              file.toUtf8().constData());
  std::fflush(stdout);
  return 0;
}
