/*
 * Takes a recording's name by creating the file exclusively, and deletes the empty placeholder
 * when the holder goes unless the recording kept it.
 */
#include "platform/media/ReservedFile.h"

#include "platform/media/ffmpeg/MediaTexts.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::unique_ptr<ReservedFile> ReservedFile::reserve(const QString& path, QString& error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo::exists(folder)) {
    error = MediaTexts::folderMissing(folder);
    return nullptr;
  }
  // With `O_EXCL`, creation fails with `EEXIST` if anything already has the name, so only one of
  // two reservations of a path can succeed.
  const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    // `errno` is saved before any other call can overwrite it.
    const int reason = errno;
    error = reason == EEXIST ? MediaTexts::fileExists(path) : MediaTexts::cannotCreate(path, reason);
    return nullptr;
  }
  ::close(descriptor);
  return std::unique_ptr<ReservedFile>(new ReservedFile(path));
}

ReservedFile::~ReservedFile() {
  if (!kept_) QFile::remove(path_);
}
