/*
 * Creates the real files the library scan tests walk and prints entries readably in gtest failure
 * messages.
 */
#include "LibraryTestFiles.h"

#include "library/LibraryMediaEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// A failed ASSERT returns only from this helper; the calling test carries on unless it checks
// HasFatalFailure.
void writeMediaFile(const QString& path, qint64 size, const QDateTime& modified) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
  // Written out first, or closing the file would stamp it again.
  ASSERT_TRUE(file.flush());
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime)) << path.toStdString();
}

// One byte dated now, for files whose size and date go unchecked.
void writeMediaFile(const QString& path) { writeMediaFile(path, 1, QDateTime::currentDateTime()); }

// The date keeps its milliseconds, so dates a fraction of a second apart still print differently.
void PrintTo(const LibraryMediaEntry& entry, std::ostream* out) {
  *out << '{' << entry.id.toStdString() << ", " << entry.url.toString().toStdString() << ", "
       << rawValue(entry.category).toStdString() << ", " << entry.fileSizeBytes << " bytes, "
       << entry.modifiedDate.toString(Qt::ISODateWithMs).toStdString() << ", srt " << entry.hasSRTSubtitle << ", txt "
       << entry.hasTXTTranscript << '}';
}
