#include "RecordingBenchThreads.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

std::map<std::string, double> threadCpuSeconds() {
  std::map<std::string, double> seconds;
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
    seconds[name] += ran.toDouble() / 1e9;
  }
  return seconds;
}
