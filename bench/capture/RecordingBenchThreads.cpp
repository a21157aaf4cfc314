#include "RecordingBenchThreads.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <optional>

namespace {

using Count = ThreadSnapshot::Count;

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

struct Identity {
  std::string name;
  long long startTime = 0;
};

// From a thread's stat: its name, between the first '(' and the last ')'
// as it may hold either, and its start time, the 22nd field.
std::optional<Identity> identityIn(const QByteArray& stat) {
  const qsizetype open = stat.indexOf('(');
  const qsizetype close = stat.lastIndexOf(')');
  if (open < 0 || close < open) return std::nullopt;
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  constexpr int startTime = 22 - 3;  // the fields after the name begin with the third
  if (fields.size() <= startTime) return std::nullopt;
  return Identity{stat.mid(open + 1, close - open - 1).toStdString(), fields[startTime].toLongLong()};
}

void readThreads(ThreadSnapshot& snapshot, pid_t pid) {
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString folder = tasks.filePath(task) + QLatin1Char('/');
    const auto identity = identityIn(contentOf(folder + QStringLiteral("stat")));
    // schedstat begins with the nanoseconds the thread ran, user and system
    // time alike: finer than the clock ticks of stat, and what the process's
    // CPU clock adds up.
    const QByteArray ran = contentOf(folder + QStringLiteral("schedstat")).split(' ').value(0);
    const QByteArray status = contentOf(folder + QStringLiteral("status"));
    // A thread that ended while it was read is left to the process's count.
    if (!identity || ran.isEmpty() || status.isEmpty()) continue;
    const long id = task.toLong();
    snapshot.threads[{id, identity->startTime}] = {id == pid ? std::string(mainThreadName) : identity->name,
                                                   {ran.toLongLong(), voluntarySwitches(status)}};
  }
}

// Another process's wakeups are known only thread by thread: its own count
// is left at none.
Count processUse(pid_t pid) {
  timespec cpu{};
  clockid_t clock = CLOCK_PROCESS_CPUTIME_ID;
  if (pid != getpid() && clock_getcpuclockid(pid, &clock) != 0) return {};
  clock_gettime(clock, &cpu);
  rusage usage{};
  if (pid == getpid()) getrusage(RUSAGE_SELF, &usage);
  return {static_cast<long long>(cpu.tv_sec) * 1'000'000'000 + cpu.tv_nsec, usage.ru_nvcsw};
}

ThreadUse useOf(const Count& count) { return {static_cast<double>(count.nanoseconds) / 1e9, count.wakeups}; }

}  // namespace

ThreadSnapshot snapshotOfProcess(pid_t pid) {
  ThreadSnapshot snapshot;
  snapshot.processBefore = processUse(pid);
  readThreads(snapshot, pid);
  snapshot.processAfter = processUse(pid);
  return snapshot;
}

ThreadSnapshot snapshotOfThisProcess() { return snapshotOfProcess(getpid()); }

WindowUse useBetween(const ThreadSnapshot& start, const ThreadSnapshot& end) {
  WindowUse window;
  Count alive;
  for (const auto& [key, thread] : end.threads) {
    const auto before = start.threads.find(key);
    const Count earlier = before == start.threads.end() ? Count{} : before->second.count;
    const Count used{thread.count.nanoseconds - earlier.nanoseconds, thread.count.wakeups - earlier.wakeups};
    ThreadUse& named = window.threads[thread.name];
    named.seconds += useOf(used).seconds;
    named.wakeups += used.wakeups;
    alive.nanoseconds += used.nanoseconds;
    alive.wakeups += used.wakeups;
  }
  for (const auto& [key, thread] : start.threads) {
    if (end.threads.count(key) == 0) ++window.endedNames[thread.name];
  }
  window.ended = useOf({end.processAfter.nanoseconds - start.processBefore.nanoseconds - alive.nanoseconds,
                        end.processAfter.wakeups - start.processBefore.wakeups - alive.wakeups});
  window.readingSeconds = static_cast<double>(start.processAfter.nanoseconds - start.processBefore.nanoseconds +
                                              end.processAfter.nanoseconds - end.processBefore.nanoseconds) /
                          1e9;
  return window;
}
