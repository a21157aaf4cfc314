#include "RecordingBenchThreads.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long voluntarySwitches(const QByteArray& status) {
  static const QByteArray key("voluntary_ctxt_switches:");
  for (const QByteArray& line : status.split('\n')) {
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().toLong();
  }
  return 0;
}

}  // namespace

std::map<std::string, ThreadUse> threadUse() {
  std::map<std::string, ThreadUse> use;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // schedstat begins with the nanoseconds the thread ran, user and system
    // time alike: finer than the clock ticks of stat.
    const QByteArray ran = contentOf(tasks.filePath(task + QStringLiteral("/schedstat"))).split(' ').value(0);
    // The main thread goes by the program's name, whatever that is.
    const std::string name = task.toLongLong() == getpid()
                                 ? std::string(mainThreadName)
                                 : contentOf(tasks.filePath(task + QStringLiteral("/comm"))).trimmed().toStdString();
    if (ran.isEmpty() || name.empty()) continue;
    ThreadUse& entry = use[name];
    entry.seconds += ran.toDouble() / 1e9;
    entry.wakeups += voluntarySwitches(contentOf(tasks.filePath(task + QStringLiteral("/status"))));
  }
  return use;
}
