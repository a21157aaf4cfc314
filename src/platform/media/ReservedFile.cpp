#include "platform/media/ReservedFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

std::unique_ptr<ReservedFile> ReservedFile::reserve(const QString& path, QString& error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo::exists(folder)) {
    error = QStringLiteral("Cannot create “%1”: the folder “%2” does not exist").arg(path, folder);
    return nullptr;
  }
  const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    const int reason = errno;
    error = reason == EEXIST
                ? QStringLiteral("Cannot create “%1”: a file with that name already exists").arg(path)
                : QStringLiteral("Cannot create “%1”: %2")
                      .arg(path, QString::fromStdString(std::generic_category().message(reason)));
    return nullptr;
  }
  ::close(descriptor);
  return std::unique_ptr<ReservedFile>(new ReservedFile(path));
}

ReservedFile::~ReservedFile() {
  if (!kept_) QFile::remove(path_);
}
