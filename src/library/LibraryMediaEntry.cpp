/*
 * Implements the library entry's derived values: category raw names and the extension lookup,
 * sibling subtitle and transcript paths, and size and date text through the library text helpers.
 */
#include "library/LibraryMediaEntry.h"

#include "library/LibraryTexts.h"

#include <QDir>
#include <QFileInfo>


using namespace Qt::StringLiterals;

namespace {

QUrl siblingWithExtension(const QUrl& url, const QString& extension) {
  const QFileInfo file(url.toLocalFile());
  // completeBaseName drops only the last suffix, so clip.final.mp4 maps to clip.final.srt in the
  // same folder.
  return QUrl::fromLocalFile(QDir(file.path()).filePath(file.completeBaseName() + u'.' + extension));
}

}  // namespace

QString rawValue(LibraryMediaEntry::Category category) {
  switch (category) {
    case LibraryMediaEntry::Category::video: return u"video"_s;
    case LibraryMediaEntry::Category::audio: return u"audio"_s;
    case LibraryMediaEntry::Category::image: return u"image"_s;
    case LibraryMediaEntry::Category::gif: return u"gif"_s;
  }
  // Reached only for a value outside the four enumerators.
  return {};
}

std::optional<LibraryMediaEntry::Category> categoryForExtension(const QString& extension) {
  using enum LibraryMediaEntry::Category;
  // Lower-casing first makes MOV and mov the same; an extension not listed here gives none.
  const QString lower = extension.toLower();
  if (lower == u"mp4" || lower == u"mov" || lower == u"m4v") return video;
  if (lower == u"m4a") return audio;
  if (lower == u"png" || lower == u"jpg" || lower == u"jpeg") return image;
  if (lower == u"gif") return gif;
  return std::nullopt;
}

// Year 1 at midnight UTC, earlier than any real file date.
QDateTime distantPastDate() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

QString LibraryMediaEntry::filename() const { return QFileInfo(url.toLocalFile()).fileName(); }

QUrl LibraryMediaEntry::srtURL() const { return siblingWithExtension(url, u"srt"_s); }

QUrl LibraryMediaEntry::txtURL() const { return siblingWithExtension(url, u"txt"_s); }

QString LibraryMediaEntry::formattedFileSize() const { return formatFileSize(fileSizeBytes); }

QString LibraryMediaEntry::formattedDate() const { return formatModifiedDate(modifiedDate); }

bool LibraryMediaEntry::isTrimAndSubtitleCapable() const {
  // Images and GIFs are excluded, whatever their size or date.
  return category == Category::video || category == Category::audio;
}
