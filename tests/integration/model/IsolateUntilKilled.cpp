// Picks the window under the pointer through the application model over the
// real services, as a click in window mode does, and lowers its listening
// volume to 15 % so that its application is isolated; says "isolating" on
// stdout and then runs until it is killed. Recordings would go to the folder
// named by its argument.

#include "EventLoopWait.h"
#include "RealServicesModel.h"

#include "platform/system/qt/QtApplicationQuit.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <save folder>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QtApplicationQuit quit;
  RealServicesModel real(QString::fromLocal8Bit(argv[1]), quit);
  AppViewModel& model = real.model();
  if (!real.waitUntilUnlocked()) {
    std::fprintf(stderr, "the workspace stayed locked\n");
    return 1;
  }
  model.captureTarget().selectMode(CaptureTargetMode::window);
  model.captureTarget().confirmHoveredWindowSelection();
  if (!model.captureTarget().selectedWindow()) {
    std::fprintf(stderr, "no window under the pointer\n");
    return 1;
  }
  model.audio().setLectureListenVolume(0.15);
  std::printf("isolating\n");
  std::fflush(stdout);
  return QGuiApplication::exec();
}
