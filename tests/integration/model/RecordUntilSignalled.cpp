// Records the whole screen through the application model over the real
// services into the folder named by its argument, and says
// "recording <file>" on stdout once the file is being written. It ends the
// way the program ends on a termination or interrupt signal: the model
// finishes the file and then ends the process.

#include "EventLoopWait.h"
#include "RealServicesModel.h"

#include "platform/system/posix/TerminationSignals.h"
#include "platform/system/qt/QtApplicationQuit.h"
#include "model/session/SessionModel.h"

#include <QDir>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The file the recording writes: the one file that appears in the folder.
QString recordedFile(const QString& folder) {
  const QFileInfoList files = QDir(folder).entryInfoList({u"*.mp4"_s}, QDir::Files);
  return files.size() == 1 ? files.front().absoluteFilePath() : QString();
}

int fail(const char* why) {
  std::fprintf(stderr, "cannot record: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so that every thread keeps the signals blocked.
  TerminationSignals::blockInThisThread();
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <save folder>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QtApplicationQuit quit;
  RealServicesModel real(folder, quit);
  AppViewModel& model = real.model();
  TerminationSignals termination;
  QObject::connect(&termination, &TerminationSignals::received, &model, &AppViewModel::emergencyFinalizeAndExit);

  if (!real.waitUntilUnlocked()) return fail("the workspace stayed locked");
  model.captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  model.toggleStartStopRecording();
  if (!spinUntil([&] { return model.session().recordingState() == RecordingState::recording; }, 20s)) {
    return fail("the recording did not start");
  }
  if (!spinUntil([&] { return !recordedFile(folder).isEmpty(); }, 20s)) {
    return fail("no file appeared");
  }
  std::printf("recording %s\n", qPrintable(recordedFile(folder)));
  std::fflush(stdout);
  return QGuiApplication::exec();
}
