/*
 * Wraps one QProcess that is started at construction and owned for the object's lifetime. Output
 * is drained into two strings on each request, so earlier text stays available after the process
 * has ended.
 */
#include "ProgramProcess.h"

#include <csignal>

using namespace Qt::StringLiterals;

ProgramProcess::ProgramProcess(const QString& display, const QProcessEnvironment& extra)
    : ProgramProcess(QStringLiteral(BRIVORA_PROGRAM), display, extra) {}

ProgramProcess::ProgramProcess(const QString& program, const QString& display, const QProcessEnvironment& extra)
    : process_(std::make_unique<QProcess>()) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The test process itself runs offscreen; the program needs the X server.
  environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
  if (!display.isEmpty()) environment.insert(u"DISPLAY"_s, display);
  environment.insert(u"BRIVORA_TEST_CAMERA"_s, u"1"_s);
  // extra goes in last, so its values replace those set above, QT_QPA_PLATFORM and DISPLAY
  // included.
  environment.insert(extra);
  process_->setProcessEnvironment(environment);
  process_->start(program, {});
  // A failed start is not reported here; isRunning then stays false.
  process_->waitForStarted();
}

ProgramProcess::~ProgramProcess() {
  if (isRunning()) {
    process_->kill();
    process_->waitForFinished();
  }
}

bool ProgramProcess::isRunning() const { return process_->state() == QProcess::Running; }

qint64 ProgramProcess::processId() const { return process_->processId(); }

void ProgramProcess::sendSignal(int signalNumber) {
  // Skipped once the process has ended, when its pid may belong to another process.
  if (isRunning()) ::kill(static_cast<pid_t>(process_->processId()), signalNumber);
}

bool ProgramProcess::waitForExit(std::chrono::milliseconds limit) {
  // A process that has already ended also counts as exited, because waitForFinished returns false
  // when nothing is running.
  return process_->waitForFinished(static_cast<int>(limit.count())) || !isRunning();
}

bool ProgramProcess::exitedNormallyWith(int status) const {
  return process_->state() == QProcess::NotRunning && process_->exitStatus() == QProcess::NormalExit &&
         process_->exitCode() == status;
}

QString ProgramProcess::output() {
  collectOutput();
  return standardOutput_ + errorOutput_;
}

QString ProgramProcess::errorOutput() {
  collectOutput();
  return errorOutput_;
}

void ProgramProcess::collectOutput() {
  // Appends rather than replaces, because readAll empties QProcess's buffers.
  standardOutput_ += QString::fromLocal8Bit(process_->readAllStandardOutput());
  errorOutput_ += QString::fromLocal8Bit(process_->readAllStandardError());
}
