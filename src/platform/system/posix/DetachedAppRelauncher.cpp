#include "platform/system/posix/DetachedAppRelauncher.h"

#include "platform/system/posix/DetachedProcess.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

bool DetachedAppRelauncher::launchSuccessorAfterExit() {
  // The pid, the executable and the arguments reach the script as positional
  // parameters, never as script text.
  static const QString waitThenRun =
      u"while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; shift; exec \"$@\""_s;
  QStringList arguments{u"-c"_s, waitThenRun, u"relaunch"_s, QString::number(QCoreApplication::applicationPid()),
                        QCoreApplication::applicationFilePath()};
  arguments += QCoreApplication::arguments().mid(1);
  return DetachedProcess::start(u"/bin/sh"_s, arguments).has_value();
}

void DetachedAppRelauncher::terminate() { QCoreApplication::quit(); }
