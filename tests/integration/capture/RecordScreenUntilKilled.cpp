// Records the whole screen with the real engine into the file named by its
// argument and never stops: the kill test ends it with SIGKILL. Says
// "recording" on stdout once the session runs. With --silent the sound server
// is known to send nothing, so there is no first sound to wait for.

#include "EngineHarness.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool silent = argc == 3 && std::strcmp(argv[2], "--silent") == 0;
  if (argc != 2 && !silent) {
    std::fprintf(stderr, "usage: %s <file.mp4> [--silent]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  EngineHarness harness;
  if (!silent) harness.startIdleMonitor();
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  request.outputPath = QString::fromLocal8Bit(argv[1]);
  if (const auto error = harness.start(request)) {
    std::fprintf(stderr, "cannot record: %s\n", qPrintable(error->message));
    return 1;
  }
  std::puts("recording");
  std::fflush(stdout);
  return QGuiApplication::exec();
}
