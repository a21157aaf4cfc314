#include "library/MediaLibraryScan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

std::optional<LibraryMediaEntry> entryFor(const QFileInfo& file) {
  const auto category = categoryForExtension(file.suffix());
  if (!category || !file.isFile()) return std::nullopt;
  const QString path = file.filePath();
  const QDateTime modified = file.lastModified();
  LibraryMediaEntry entry{path,
                          QUrl::fromLocalFile(path),
                          *category,
                          file.size(),
                          modified.isValid() ? modified : distantPastDate(),
                          false,
                          false};
  entry.hasSRTSubtitle = QFileInfo::exists(entry.srtURL().toLocalFile());
  entry.hasTXTTranscript = QFileInfo::exists(entry.txtURL().toLocalFile());
  return entry;
}

// Depth first, each folder's contents right after the folder itself. Leaving
// out QDir::Hidden skips dot files and dot folders; QDir::NoSymLinks keeps
// links (to files or folders, inside or out) out of the walk altogether.
bool walk(const QString& folder, const std::function<bool()>& isCancelled, std::vector<LibraryMediaEntry>& found) {
  if (isCancelled()) return false;
  const QFileInfoList items = QDir(folder).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& item : items) {
    if (item.isDir()) {
      if (!walk(item.filePath(), isCancelled, found)) return false;
    } else if (auto entry = entryFor(item)) {
      found.push_back(std::move(*entry));
    }
  }
  return true;
}

}  // namespace

std::vector<LibraryMediaEntry> scanMediaLibrary(const QString& folder, const std::function<bool()>& isCancelled) {
  // An empty path would mean the working folder, which is no save folder.
  if (folder.isEmpty()) return {};
  std::vector<LibraryMediaEntry> found;
  if (!walk(QDir::cleanPath(folder), isCancelled, found)) return {};
  std::stable_sort(found.begin(), found.end(), [](const LibraryMediaEntry& a, const LibraryMediaEntry& b) {
    return a.modifiedDate > b.modifiedDate;
  });
  return found;
}
