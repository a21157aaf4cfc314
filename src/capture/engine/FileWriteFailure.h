#pragma once

#include <QString>

#include <cstdint>

// Why a file could not be written, read off its folder after the fact: the
// writer's own reason names no remedy and is in English only.
namespace FileWriteFailure {

struct Facts {
  bool folderExists = true;
  bool readOnlyDisk = false;
  bool folderWritable = true;
  bool existingFileWritable = true;  // true when there is none
  int64_t bytesAvailable = -1;       // unknown when negative
  int64_t bytesNeeded = 0;
};

Facts factsAbout(const QString& path, int64_t bytesNeeded);

// In the interface language; the writer's `ownReason` only where the facts
// tell nothing.
QString cause(const Facts& facts, const QString& ownReason);

}  // namespace FileWriteFailure
