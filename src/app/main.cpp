// The program: one running instance per user, the application delegate and
// the Qt event loop.
#include "app/entry/BrivoraAppDelegate.h"
#include "platform/display/DisplayConnectionLoss.h"
#include "platform/display/HardwareRendering.h"
#include "platform/system/posix/TerminationSignals.h"
#include "platform/system/qt/LocalSocketSingleInstance.h"

#include <QApplication>
#include <QQuickWindow>

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char** argv) {
  // Before any thread starts, so that every thread inherits the mask and the
  // signals reach the program only through its event loop.
  TerminationSignals::blockInThisThread();
  av_log_set_level(AV_LOG_ERROR);

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("brivora"));
  QApplication::setDesktopFileName(QStringLiteral("brivora"));
  // Windows come and go (the terms, the guide, the settings); only an
  // explicit quit ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  // Without a graphics device OpenGL is Mesa's rasterizer on the processor,
  // which holds a hundred megabytes for our few panels and draws them no
  // better than Qt Quick's own software renderer. Before the first window.
  if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !hasHardwareRendering()) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }

  LocalSocketSingleInstance instance;
  if (instance.claim() == SingleInstance::Role::handedOver) return 0;

  BrivoraAppDelegate delegate;
  TerminationSignals terminationSignals;
  QObject::connect(&terminationSignals, &TerminationSignals::received, &delegate,
                   [&delegate] { delegate.handleTerminationSignal(); });
  instance.onActivationRequested = [&delegate] { delegate.handleSecondLaunch(); };
  delegate.start();
  // Qt would end the process with exit(1) when the connection to the X
  // server breaks; the recording is finished and the process ended here
  // instead.
  DisplayConnectionLoss displayLoss([&delegate] { delegate.handleDisplayConnectionLost(); });
  return QApplication::exec();
}
