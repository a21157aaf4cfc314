/*
 * Checks LibraryMediaEntry: its categories and their raw names, categories from file extensions,
 * which categories allow trimming and subtitles, its size and date texts, the paths of the .srt
 * and .txt files beside it, and field-by-field equality.
 */
#include "library/LibraryMediaEntry.h"

#include "LibraryTestFiles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Category = LibraryMediaEntry::Category;

namespace {

// Id is the path and url its file URL, dated 2025-03-04 09:05 with no subtitle or transcript, so
// tests vary only path, category and size.
LibraryMediaEntry entryAt(const QString& path, Category category = Category::video, qint64 size = 0) {
  return {path, QUrl::fromLocalFile(path), category, size, QDateTime(QDate(2025, 3, 4), QTime(9, 5)), false, false};
}

}  // namespace

TEST(LibraryMediaEntry, categoriesInOrderWithTheirRawValues) {
  QStringList values;
  // The expected list fixes the order allCases yields; the next loop shows each raw value reads
  // back as its own category.
  for (Category category : allCases(Category{})) values << rawValue(category);
  EXPECT_EQ(values, (QStringList{u"video"_s, u"audio"_s, u"image"_s, u"gif"_s}));
  for (Category category : allCases(Category{})) EXPECT_EQ(fromRawValue<Category>(rawValue(category)), category);
  // Raw values match exactly, so a capitalised name or an extension gives no category.
  EXPECT_FALSE(fromRawValue<Category>(u"Video"_s));
  EXPECT_FALSE(fromRawValue<Category>(u"mp4"_s));
}

TEST(LibraryMediaEntry, categoryComesFromTheExtensionInAnyCase) {
  struct Row {
    QString extension;
    std::optional<Category> category;
  };
  // Case is ignored but nothing else is: a trailing space, an empty string or a longer spelling
  // such as mpeg4 gives no category, and webm is no library format.
  const Row rows[] = {
      {u"mp4"_s, Category::video}, {u"MP4"_s, Category::video},  {u"Mov"_s, Category::video},
      {u"m4v"_s, Category::video}, {u"m4a"_s, Category::audio},  {u"M4A"_s, Category::audio},
      {u"png"_s, Category::image}, {u"jpg"_s, Category::image},  {u"JPEG"_s, Category::image},
      {u"gif"_s, Category::gif},   {u"GIF"_s, Category::gif},    {u"webm"_s, std::nullopt},
      {u"srt"_s, std::nullopt},    {u"txt"_s, std::nullopt},     {u"md"_s, std::nullopt},
      {u""_s, std::nullopt},       {u"mp4 "_s, std::nullopt},    {u"mpeg4"_s, std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(categoryForExtension(row.extension), row.category) << row.extension.toStdString();
}

TEST(LibraryMediaEntry, onlyVideoAndAudioOfferTrimAndSubtitles) {
  EXPECT_TRUE(entryAt(u"/m/a.mp4"_s, Category::video).isTrimAndSubtitleCapable());
  EXPECT_TRUE(entryAt(u"/m/a.m4a"_s, Category::audio).isTrimAndSubtitleCapable());
  EXPECT_FALSE(entryAt(u"/m/a.jpeg"_s, Category::image).isTrimAndSubtitleCapable());
  EXPECT_FALSE(entryAt(u"/m/a.gif"_s, Category::gif).isTrimAndSubtitleCapable());
}

TEST(LibraryMediaEntry, sizeAndDateTextsAreTheLibrarysFormatsOfItsFields) {
  LibraryMediaEntry entry = entryAt(u"/m/a.mp4"_s, Category::video, 1572864);
  // 1572864 bytes is 1.5 × 1048576, shown with one decimal in MB.
  EXPECT_EQ(entry.formattedFileSize(), u"1.5 MB"_s);
  EXPECT_EQ(entry.formattedDate(), u"2025-03-04 09:05"_s);
}

TEST(LibraryMediaEntry, siblingsReplaceOnlyTheLastExtensionAsWritten) {
  struct Row {
    QString path, filename, srt, txt;
  };
  // Only the text after the last dot is swapped, so talk.part1.mp4 keeps .part1, and the sidecar
  // extension is lower case whatever the media file's, as Clip.MP4 gives Clip.srt.
  const Row rows[] = {
      {u"/m/2025-03-04/Lecture 1.mov"_s, u"Lecture 1.mov"_s, u"/m/2025-03-04/Lecture 1.srt"_s,
       u"/m/2025-03-04/Lecture 1.txt"_s},
      {u"/m/talk.part1.mp4"_s, u"talk.part1.mp4"_s, u"/m/talk.part1.srt"_s, u"/m/talk.part1.txt"_s},
      {u"/m/Clip.MP4"_s, u"Clip.MP4"_s, u"/m/Clip.srt"_s, u"/m/Clip.txt"_s},
  };
  for (const Row& row : rows) {
    const LibraryMediaEntry entry = entryAt(row.path);
    EXPECT_EQ(entry.filename(), row.filename);
    EXPECT_EQ(entry.srtURL(), QUrl::fromLocalFile(row.srt));
    EXPECT_EQ(entry.txtURL(), QUrl::fromLocalFile(row.txt));
  }
}

TEST(LibraryMediaEntry, entriesAreEqualOnlyWhenEveryFieldIs) {
  const LibraryMediaEntry base = entryAt(u"/m/a.mp4"_s);
  EXPECT_EQ(base, entryAt(u"/m/a.mp4"_s));
  // Each change touches exactly one of the seven fields, so a field left out of the comparison
  // would make its row fail.
  const std::function<void(LibraryMediaEntry&)> changes[] = {
      [](LibraryMediaEntry& e) { e.id = u"/m/b.mp4"_s; },
      [](LibraryMediaEntry& e) { e.url = QUrl::fromLocalFile(u"/m/b.mp4"_s); },
      [](LibraryMediaEntry& e) { e.category = Category::audio; },
      [](LibraryMediaEntry& e) { e.fileSizeBytes = 1; },
      [](LibraryMediaEntry& e) { e.modifiedDate = e.modifiedDate.addSecs(1); },
      [](LibraryMediaEntry& e) { e.hasSRTSubtitle = true; },
      [](LibraryMediaEntry& e) { e.hasTXTTranscript = true; },
  };
  for (const auto& change : changes) {
    LibraryMediaEntry changed = base;
    change(changed);
    EXPECT_NE(changed, base);
  }
}
