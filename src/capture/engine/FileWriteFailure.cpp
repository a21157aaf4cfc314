/*
 * Works out why a file write failed by looking at the target's folder and disk, then turning that
 * into a localized system error text. factsAbout gathers the facts and cause picks the first one
 * that explains the failure.
 */
#include "capture/engine/FileWriteFailure.h"

#include "core/Localization.h"
#include "core/SystemErrorText.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace FileWriteFailure {

Facts factsAbout(const QString& path, int64_t bytesNeeded) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  Facts facts;
  facts.folderExists = folder.isDir();
  facts.folderWritable = folder.isWritable();
  facts.existingFileWritable = !file.exists() || file.isWritable();
  facts.bytesNeeded = bytesNeeded;
  // Disk facts are read only for an existing folder. Otherwise bytesAvailable stays -1, which
  // means unknown.
  if (facts.folderExists) {
    const QStorageInfo disk(folder.absoluteFilePath());
    facts.readOnlyDisk = disk.isReadOnly();
    if (disk.isValid()) facts.bytesAvailable = disk.bytesAvailable();
  }
  return facts;
}

QString cause(const Facts& facts, const QString& ownReason) {
  // The first failing check wins: missing folder, read-only disk, no write permission, then too
  // little space.
  if (!facts.folderExists) return tr(u"저장 폴더가 없음"_s, u"the save folder does not exist"_s);
  if (facts.readOnlyDisk) return systemErrorText(EROFS);
  if (!facts.folderWritable || !facts.existingFileWritable) return systemErrorText(EACCES);
  // An unknown amount of free space (negative) never reports a full disk.
  if (facts.bytesAvailable >= 0 && facts.bytesAvailable < facts.bytesNeeded) return systemErrorText(ENOSPC);
  return ownReason;
}

}  // namespace FileWriteFailure
