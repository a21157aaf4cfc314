#pragma once

#include "core/StringEnum.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// One media file of the save folder as the library lists it. A plain value
// made afresh by every scan: it does not follow later changes on disk.
struct LibraryMediaEntry {
  enum class Category { video, audio, image, gif };

  QString id;  // the file's path; what the library's selection remembers
  QUrl url;
  Category category;
  qint64 fileSizeBytes;    // 0 when the file system gave no size
  QDateTime modifiedDate;  // distantPastDate() when the file system gave none
  bool hasSRTSubtitle;
  bool hasTXTTranscript;

  // The last path component, extension included.
  QString filename() const;
  // Beside the file, same base name, last extension replaced as written.
  QUrl srtURL() const;
  QUrl txtURL() const;
  // "1.00 GB", "1.0 MB" or "1 KB" (never less than 1 KB), always with a point.
  QString formattedFileSize() const;
  // "yyyy-MM-dd HH:mm" in local time.
  QString formattedDate() const;
  // Only sound and video can be trimmed and transcribed.
  bool isTrimAndSubtitleCapable() const;

  bool operator==(const LibraryMediaEntry&) const = default;
};

constexpr std::array<LibraryMediaEntry::Category, 4> allCases(LibraryMediaEntry::Category) {
  using enum LibraryMediaEntry::Category;
  return {video, audio, image, gif};
}
QString rawValue(LibraryMediaEntry::Category category);

// The category a file extension stands for, in any letter case; none for a
// file the library does not list.
std::optional<LibraryMediaEntry::Category> categoryForExtension(const QString& extension);

// The date of a file whose modification date is unknown: year 1, so that it
// sorts after every real date.
QDateTime distantPastDate();
