#include "platform/system/posix/DetachedProcess.h"

#include <QFile>

#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace DetachedProcess {

// QProcess::startDetached of Qt 6.4 does not run a child-process modifier,
// so the child's signal mask is set here, by posix_spawn itself.
std::optional<qint64> start(const QString& program, const QStringList& arguments) {
  std::vector<QByteArray> encoded{QFile::encodeName(program)};
  for (const QString& argument : arguments) encoded.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& argument : encoded) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return std::nullopt;
  sigset_t nothingBlocked;
  sigemptyset(&nothingBlocked);
  sigset_t defaultAction;
  sigemptyset(&defaultAction);
  sigaddset(&defaultAction, SIGTERM);
  sigaddset(&defaultAction, SIGINT);
  posix_spawnattr_setsigmask(&attributes, &nothingBlocked);
  posix_spawnattr_setsigdefault(&attributes, &defaultAction);
  // A session of its own: Ctrl-C in the terminal this program runs in is
  // not the child's business.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv.front(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return std::nullopt;
  // Nobody else waits for it: without this it would stay a zombie until
  // this program ends.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return pid;
}

}  // namespace DetachedProcess
