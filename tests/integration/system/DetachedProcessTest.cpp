// A program we start lives on by itself and can be ended by the termination
// and interrupt signals, though this process blocks both.
#include "platform/system/posix/DetachedProcess.h"
#include "platform/system/posix/TerminationSignals.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// A signal set line of /proc/<pid>/status ("SigBlk", "SigIgn").
uint64_t signalSet(qint64 pid, const QByteArray& name) {
  QFile status(u"/proc/%1/status"_s.arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return ~uint64_t{0};
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().toULongLong(nullptr, 16);
  }
  return ~uint64_t{0};
}

constexpr uint64_t bit(int signalNumber) { return uint64_t{1} << (signalNumber - 1); }

bool endsWithin5s(qint64 pid) {
  const QDeadlineTimer deadline(5000);
  // Gone once it ended and was reaped: no zombie stays behind.
  while (::kill(static_cast<pid_t>(pid), 0) == 0 && !deadline.hasExpired()) QThread::msleep(20);
  return ::kill(static_cast<pid_t>(pid), 0) != 0;
}

TEST(DetachedProcess, aChildHasTheSignalsUnblockedAtTheirDefaultInASessionOfItsOwnAndEndsOnEither) {
  TerminationSignals::blockInThisThread();
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    const std::optional<qint64> pid = DetachedProcess::start(u"/bin/sleep"_s, {u"60"_s});
    ASSERT_TRUE(pid);

    const uint64_t termination = bit(SIGTERM) | bit(SIGINT);
    EXPECT_EQ(signalSet(*pid, "SigBlk") & termination, 0u);
    EXPECT_EQ(signalSet(*pid, "SigIgn") & termination, 0u);
    EXPECT_EQ(getsid(static_cast<pid_t>(*pid)), *pid);

    ASSERT_EQ(::kill(static_cast<pid_t>(*pid), signalNumber), 0);
    EXPECT_TRUE(endsWithin5s(*pid));
  }
}

TEST(DetachedProcess, aProgramThatCannotBeStartedSaysSo) {
  EXPECT_FALSE(DetachedProcess::start(u"/nonexistent/program"_s));
}

}  // namespace
