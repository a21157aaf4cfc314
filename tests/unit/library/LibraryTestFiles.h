#pragma once

#include <QDateTime>
#include <QString>

#include <ostream>

// Real files for the library scans: a file of `size` bytes at `path` (its
// folders created) whose modification date is `modified`.
void writeMediaFile(const QString& path, qint64 size, const QDateTime& modified);
void writeMediaFile(const QString& path);

struct LibraryMediaEntry;
// Readable test failures: the entry's fields instead of its bytes.
void PrintTo(const LibraryMediaEntry& entry, std::ostream* out);
