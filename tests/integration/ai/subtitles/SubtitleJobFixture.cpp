/*
 * Gives each subtitle-job test a private temporary directory and videos folder under its isolated
 * root, copies in recordings built once per process, and offers helpers for reading results: file
 * contents, the pair of documents beside a media file, leftover scratch folders, and the success
 * or failure branch of a job result. SetUp must run before recording(), since the copy goes into
 * videos(). parseSrt reads SubRip strictly so that tests can check the written cues by value.
 */
#include "SubtitleJobFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Made before any test points the temporary directory into its own folder,
// which goes with the test.
QTemporaryDir& madeRecordings() {
  // A function-local static is created on first use and outlives every test; SetUp touches it
  // before TMPDIR is redirected, so it lands in the process's real temporary directory rather than
  // in a folder removed with the test.
  static QTemporaryDir made;
  return made;
}

}  // namespace

void SubtitleJobFixture::SetUp() {
  madeRecordings();
  IsolatedEnvironment::SetUp();
  ASSERT_TRUE(QDir().mkpath(root() + u"/tmp"_s));
  ASSERT_TRUE(QDir().mkpath(videos()));
  // The old value is kept for TearDown, so each test's job scratch folders land under its own root
  // and the next test starts from the environment as it was.
  savedTemporary_ = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(root() + u"/tmp"_s));
}

void SubtitleJobFixture::TearDown() {
  qputenv("TMPDIR", savedTemporary_);
  IsolatedEnvironment::TearDown();
}

QString SubtitleJobFixture::recording(const QString& name, const std::function<QString(const QString&)>& make) {
  // Build results are remembered per name for the whole process, so make runs once per name; a
  // failed build is not retried but is reported again in each test that asks for that recording.
  static std::map<QString, QString> errors;
  const QString original = madeRecordings().filePath(name);
  if (!errors.contains(name)) errors[name] = make(original);
  // make returns an empty string on success and an error message otherwise.
  EXPECT_EQ(errors[name], QString()) << "making " << name.toStdString();
  const QString copy = videos() + u'/' + name;
  // Each test gets its own copy, so the shared original stays as built; QFile::copy does not
  // overwrite an existing destination.
  EXPECT_TRUE(QFile::copy(original, copy));
  return copy;
}

QString SubtitleJobFixture::beside(const QString& media, const QString& extension) const {
  const QFileInfo file(media);
  // completeBaseName keeps everything before the last dot: "a.b.mp4" with "srt" gives "a.b.srt" in
  // the same folder.
  return file.path() + u'/' + file.completeBaseName() + u'.' + extension;
}

QStringList SubtitleJobFixture::scratchFolders() const {
  // Matched by the name prefix; Hidden is included so that hidden folders with that prefix are
  // counted too.
  return QDir(root() + u"/tmp"_s).entryList({u"Solvane_STT_*"_s}, QDir::Dirs | QDir::Hidden);
}

void SubtitleJobFixture::put(const QString& path, const QByteArray& bytes) const {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray SubtitleJobFixture::contents(const QString& path) const {
  QFile file(path);
  // A missing file reads as a fixed marker rather than empty bytes, so it never compares equal to
  // an expected empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

AISubtitleGenerator::Output SubtitleJobFixture::succeeded(const AISubtitleGenerator::Result& result) const {
  // Reports the error's domain, code and message as a test failure and returns an empty Output so
  // the caller's later checks still run.
  if (const auto* error = std::get_if<AppError>(&result)) {
    ADD_FAILURE() << "the job failed: " << error->domain.toStdString() << " " << error->code << " "
                  << error->message.toStdString();
    return {};
  }
  return std::get<AISubtitleGenerator::Output>(result);
}

AppError SubtitleJobFixture::failed(const AISubtitleGenerator::Result& result) const {
  // Returns a default AppError after the failure so the caller can go on comparing fields.
  if (!std::holds_alternative<AppError>(result)) {
    ADD_FAILURE() << "the job succeeded";
    return {};
  }
  return std::get<AppError>(result);
}

std::optional<std::vector<SubtitleCue>> parseSrt(const QString& document) {
  static const QRegularExpression time(
      u"^(\\d{2,}):(\\d{2}):(\\d{2}),(\\d{3}) --> (\\d{2,}):(\\d{2}):(\\d{2}),(\\d{3})$"_s);
  // A strict document ends in exactly one newline: no final newline or a trailing blank line
  // rejects it. Chopping that newline leaves blocks separated by exactly one blank line.
  if (!document.endsWith(u'\n') || document.endsWith(u"\n\n"_s)) return std::nullopt;
  std::vector<SubtitleCue> cues;
  for (const QString& block : document.chopped(1).split(u"\n\n"_s)) {
    const QStringList lines = block.split(u'\n');
    // Each block needs a number line, a timing line and at least one text line; several text lines
    // are joined back with newlines.
    if (lines.size() < 3) return std::nullopt;
    bool numbered = false;
    const int index = lines[0].toInt(&numbered);
    const auto match = time.match(lines[1]);
    if (!numbered || !match.hasMatch()) return std::nullopt;
    // Captures 1 to 4 are the start and 5 to 8 the end: "00:01:37,250" gives 0·3600 + 1·60 + 37 +
    // 250/1000 = 97.25 s.
    const auto seconds = [&match](int first) {
      return match.captured(first).toInt() * 3600.0 + match.captured(first + 1).toInt() * 60.0 +
             match.captured(first + 2).toInt() + match.captured(first + 3).toInt() / 1000.0;
    };
    cues.push_back({index, seconds(1), seconds(5), lines.mid(2).join(u'\n')});
  }
  return cues;
}
