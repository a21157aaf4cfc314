#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whole text files as the library's cards read and write them, UTF-8.
// Blocking: call them off the main thread.
namespace TextFiles {

// None when the file cannot be read or is not valid UTF-8.
std::optional<QString> read(const QString& path);

struct Found {
  QString path;  // empty when none of the paths held a readable file
  QString text;
};
// The first of `paths` that can be read.
Found readFirst(const QStringList& paths);

// Written whole under a temporary name and moved into place, so a reader
// never sees half a file; the reason when it failed.
std::optional<QString> writeAtomically(const QString& path, const QString& text);

}  // namespace TextFiles
