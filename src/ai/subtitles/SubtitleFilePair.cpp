#include "ai/subtitles/SubtitleFilePair.h"

#include "ai/subtitles/SubtitleJobTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

AppError systemError(const QString& path) {
  const int code = errno;
  return SubtitleJobTexts::writeFailedError(code, path + u": "_s + QString::fromLocal8Bit(std::strerror(code)));
}

// A file written whole and flushed to disk next to its destination, so that
// a rename puts it in place at once; removed again unless it was moved.
class PendingFile {
 public:
  explicit PendingFile(const QString& destination)
      : destination_(destination),
        path_(QFileInfo(destination)
                  .dir()
                  .filePath(u'.' + QFileInfo(destination).fileName() + u'.' +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) + u".tmp"_s)) {}
  ~PendingFile() {
    if (created_ && !moved_) ::unlink(QFile::encodeName(path_).constData());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  std::optional<AppError> write(const QByteArray& bytes) {
    // Created with the usual permissions of a new file, as an editor would.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return systemError(destination_);
    created_ = true;
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return closeAfter(fd, systemError(destination_));
      done += written;
    }
    if (::fsync(fd) != 0) return closeAfter(fd, systemError(destination_));
    if (::close(fd) != 0) return systemError(destination_);
    return std::nullopt;
  }

  // Replaces the destination.
  std::optional<AppError> moveIntoPlace() {
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(destination_).constData()) != 0) {
      return systemError(destination_);
    }
    moved_ = true;
    return std::nullopt;
  }

 private:
  static AppError closeAfter(int fd, AppError error) {
    ::close(fd);
    return error;
  }

  const QString destination_;
  const QString path_;
  bool created_ = false;
  bool moved_ = false;
};

}  // namespace

namespace SubtitleFilePair {

std::optional<AppError> write(const Document& subtitles, const Document& transcript) {
  PendingFile newSubtitles(subtitles.path);
  PendingFile newTranscript(transcript.path);
  if (auto error = newSubtitles.write(subtitles.text.toUtf8())) return error;
  if (auto error = newTranscript.write(transcript.text.toUtf8())) return error;

  // The old subtitles are kept aside until the transcript is in place too, so
  // that a failure in between can put them back.
  std::optional<PendingFile> oldSubtitles;
  if (QFileInfo::exists(subtitles.path)) {
    QFile old(subtitles.path);
    const QByteArray bytes = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    if (old.error() != QFileDevice::NoError) {
      return SubtitleJobTexts::writeFailedError(old.error(), subtitles.path + u": "_s + old.errorString());
    }
    oldSubtitles.emplace(subtitles.path);
    if (auto error = oldSubtitles->write(bytes)) return error;
  }
  if (auto error = newSubtitles.moveIntoPlace()) return error;
  if (auto error = newTranscript.moveIntoPlace()) {
    if (oldSubtitles) {
      oldSubtitles->moveIntoPlace();
    } else {
      QFile::remove(subtitles.path);
    }
    return error;
  }
  return std::nullopt;
}

QString pathBeside(const QString& mediaPath, const QString& extension) {
  const QFileInfo media(mediaPath);
  return media.dir().filePath(media.completeBaseName() + u'.' + extension);
}

}  // namespace SubtitleFilePair
