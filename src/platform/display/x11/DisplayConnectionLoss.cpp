#include "platform/display/DisplayConnectionLoss.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace {

// None only for the moment between installing ours and learning the one before.
std::atomic<QtMessageHandler> previousHandler{nullptr};
std::atomic<bool> watching{false};
std::atomic<bool> ending{false};
// Kept after the object is gone: a thread that met the loss just then may
// still be calling it.
std::function<void()> lossAction;

// Both of Qt's messages before its exit(1): "(error N). Did the X11 server
// die?" from the event loop, ": <reason> (code N)" from the I/O error handler
// it gives Xlib.
bool saysConnectionBroke(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (const QtMessageHandler previous = previousHandler) previous(type, context, message);
  if (!watching || !saysConnectionBroke(type, message)) return;
  if (ending.exchange(true)) {
    // The first thread to meet the loss runs the action, which ends the process.
    for (;;) pause();
  }
  lossAction();
}

}  // namespace

DisplayConnectionLoss::DisplayConnectionLoss(std::function<void()> action) {
  lossAction = std::move(action);
  previousHandler = qInstallMessageHandler(handleMessage);
  watching = true;
}

DisplayConnectionLoss::~DisplayConnectionLoss() {
  watching = false;
  qInstallMessageHandler(previousHandler);
}

void DisplayConnectionLoss::endProcess(int status) {
  std::fflush(nullptr);
  _exit(status);
}
