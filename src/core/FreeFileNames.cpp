#include "core/FreeFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace FreeFileNames {
namespace {

enum class Move { done, nameTaken, failed };

// rename() would replace a file of the target's name. renameat2 with
// RENAME_NOREPLACE refuses atomically; a file system without it gets a hard
// link, which refuses an existing name too, and the old name is dropped.
Move moveWithoutReplacing(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
    return Move::done;
  }
  if (errno == EEXIST) return Move::nameTaken;
  if (errno != EINVAL && errno != ENOSYS) return Move::failed;
  if (::link(source.constData(), target.constData()) != 0) return errno == EEXIST ? Move::nameTaken : Move::failed;
  if (::unlink(source.constData()) == 0) return Move::done;
  ::unlink(target.constData());  // one file under two names would be a copy the user never made
  return Move::failed;
}

}  // namespace

QString copyPath(const QString& folder, const QString& base, const QString& extension, int copy,
                 Numbering numbering) {
  QString name = base;
  if (copy > 1) {
    name += numbering == Numbering::spaced ? u' ' + QString::number(copy) : u"_("_s + QString::number(copy) + u')';
  }
  return QDir(folder).filePath(name + u'.' + extension);
}

bool isTaken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

QString firstFreeCopy(const QString& folder, const QString& base, const QString& extension) {
  int copy = 1;
  while (isTaken(copyPath(folder, base, extension, copy))) ++copy;
  return copyPath(folder, base, extension, copy);
}

std::optional<QString> moveToFirstFreeCopy(const QString& file, const QString& folder, const QString& base,
                                           const QString& extension, Numbering numbering) {
  // Ends: every taken name is an entry of the folder, and there are finitely many.
  for (int copy = 1;; ++copy) {
    const QString target = copyPath(folder, base, extension, copy, numbering);
    switch (moveWithoutReplacing(file, target)) {
      case Move::done: return target;
      case Move::nameTaken: continue;
      case Move::failed: return std::nullopt;
    }
  }
}

}  // namespace FreeFileNames
