#include "PrivateXServer.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds readyLimit{10'000};

// The display number the server writes, with a newline, once it takes
// connections; -1 when it does not within the limit.
int readDisplayNumber(int descriptor) {
  QByteArray written;
  const auto deadline = std::chrono::steady_clock::now() + readyLimit;
  while (!written.contains('\n')) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{descriptor, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return -1;
    char buffer[16];
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) return -1;
    written.append(buffer, count);
  }
  bool ok = false;
  const int number = written.trimmed().toInt(&ok);
  return ok ? number : -1;
}

}  // namespace

PrivateXServer::PrivateXServer() {
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return;
  // Only the end the server writes to goes to it.
  fcntl(pipe[1], F_SETFD, 0);
  server_.setStandardOutputFile(QProcess::nullDevice());
  server_.setStandardErrorFile(QProcess::nullDevice());
  // -noreset: it would reset its state whenever its last client went.
  server_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QString::number(pipe[1]), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                 QStringLiteral("-noreset")});
  close(pipe[1]);
  if (server_.waitForStarted()) number_ = readDisplayNumber(pipe[0]);
  close(pipe[0]);
  if (number_ < 0) kill();
}

PrivateXServer::~PrivateXServer() { kill(); }

void PrivateXServer::kill() {
  if (server_.state() == QProcess::NotRunning) return;
  const qint64 pid = server_.processId();
  server_.kill();
  server_.waitForFinished();
  if (number_ < 0) return;
  // Only while the lock still names this server: the number may be another's by now.
  const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number_);
  QFile lockFile(lock);
  if (!lockFile.open(QIODevice::ReadOnly) || lockFile.readAll().trimmed().toLongLong() != pid) return;
  lockFile.close();
  QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(number_));
  QFile::remove(lock);
}

void PrivateXServer::terminate() { server_.terminate(); }
