/*
 * Builds paths for recordings and screenshots, plus the example names shown in settings. A path is
 * made by choosing a folder, optionally a date subfolder, and creating it, then cleaning the
 * prefix and slot title and composing a base name from the trigger and the naming pattern.
 * FreeFileNames then picks a name not yet taken. Only the numbered patterns return the next
 * sequence number for the caller to store; every other path returns none, so the counter stays as
 * it is.
 */
#include "model/OutputFileNaming.h"

#include "core/FreeFileNames.h"
#include "core/Localization.h"
#include "core/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace OutputFileNaming {
namespace {

// A file name may hold 255 bytes. These budgets keep the longest name (prefix,
// date, slot title, time tag, copy number, extension) well inside it.
constexpr qsizetype prefixByteBudget = 120;
// 60 bytes allow 20 characters of a three-byte script.
constexpr qsizetype slotTitleByteBudget = 60;

// All three texts come from the same local moment, so the date and the time always agree.
struct MomentTexts {
  QString date;   // "yyyy-MM-dd"
  QString time;   // "HH-mm-ss"
  QString stamp;  // "yyyy-MM-dd_HH-mm-ss"
};

// The user's time zone decides the day, as for the user's own clock.
MomentTexts textsOf(const QDateTime& moment) {
  const QDateTime local = moment.toLocalTime();
  return {local.toString(u"yyyy-MM-dd"_s), local.toString(u"HH-mm-ss"_s), local.toString(u"yyyy-MM-dd_HH-mm-ss"_s)};
}

// Cuts at a character boundary so no character is split into invalid bytes.
QString limitedToBytes(const QString& text, qsizetype maxBytes) {
  // Text that fits is returned untouched, and untrimmed.
  if (text.toUtf8().size() <= maxBytes) return text;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  qsizetype cut = 0;
  // Grapheme ends are walked, keeping the last one whose prefix fits. For 25 three-byte characters
  // against 60 bytes, the cut lands after 20. A first grapheme longer than the budget leaves the
  // result empty, and callers replace an empty result with their default.
  for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
    if (text.first(next).toUtf8().size() > maxBytes) break;
    cut = next;
  }
  // Trimming can make the result shorter than the cut.
  return text.first(cut).trimmed();
}

// Path separators become dashes so a name cannot leave its folder; inner
// control characters too, since a NUL would cut the name short at the file
// system.
QString withoutSeparators(const QString& text) {
  QString cleaned = text;
  cleaned.replace(u'/', u'-').replace(u':', u'-');
  // Whitespace is trimmed before control characters are replaced. A tab or newline at either end
  // is dropped, while one inside becomes a dash.
  cleaned = cleaned.trimmed();
  for (QChar& c : cleaned) {
    if (c.category() == QChar::Other_Control) c = u'-';
  }
  return cleaned;
}

QString withoutMediaEndings(QString text) {
  // Each ending is checked once, in this order. "a.MP4" becomes "a", but "a.mp4.mov" keeps ".mp4",
  // because ".mp4" was checked before ".mov" was cut.
  static const std::array endings = {u".mp4"_s, u".mov"_s, u".m4v"_s, u".m4a"_s, u".png"_s, u".jpg"_s, u".jpeg"_s};
  for (const QString& ending : endings) {
    if (text.endsWith(ending, Qt::CaseInsensitive)) {
      text.chop(ending.size());
      text = text.trimmed();
    }
  }
  return text;
}

// A leading dot would hide the file from file managers and the library scan.
QString withoutLeadingDots(const QString& text) {
  // Every leading dot is dropped; "..x" becomes "x".
  qsizetype start = 0;
  while (start < text.size() && text[start] == u'.') ++start;
  return text.sliced(start).trimmed();
}

QString cleanedSlotTitle(const QString& title) {
  const QString cleaned = limitedToBytes(withoutSeparators(title), slotTitleByteBudget);
  // A title that is empty after cleaning falls back to defaultSlotTitle.
  return cleaned.isEmpty() ? defaultSlotTitle : cleaned;
}

QString pathIn(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

int sequenceStart(const NamingSettings& settings) {
  // A stored number below firstSequenceNumber is raised to it.
  return std::max(settings.nextSequenceNumber, firstSequenceNumber);
}

// Name without extension for the three numbered patterns.
QString sequenceBaseName(FileNamingPattern pattern, const QString& prefix, const QString& date, int n) {
  switch (pattern) {
    // Prefix "Lec" with n 3 gives "Lec_DATE_03". The slot pattern puts the date first and the
    // prefix last.
    case FileNamingPattern::prefixDateSeq: return prefix + u'_' + date + u'_' + QString::asprintf("%02d", n);
    case FileNamingPattern::dateSlotPrefix: return date + u'_' + QString::asprintf("%02d", n) + u"회차_"_s + prefix;
    case FileNamingPattern::prefixSeqOnly:
    case FileNamingPattern::prefixDateTime:  // never numbered; named by date and time instead
      break;
  }
  // prefixSeqOnly falls through to three digits, so n 7 gives "Lec_007".
  return prefix + u'_' + QString::asprintf("%03d", n);
}

OutputDestination firstFreeSequenceName(const QString& folder, const NamingSettings& settings, const QString& prefix,
                                        const QString& date, const QString& extension) {
  const auto candidate = [&](int n) {
    return pathIn(folder, sequenceBaseName(settings.pattern, prefix, date, n) + u'.' + extension);
  };
  // The count starts at the stored number and rises while the name is taken. With a start of 5 and
  // names 5 and 6 taken, the file gets 7 and the returned next number is 8.
  int n = sequenceStart(settings);
  while (FreeFileNames::isTaken(candidate(n))) ++n;
  return {candidate(n), folder, n + 1};
}

QString folderFor(const NamingSettings& settings, const QString& date) {
  // Without the date subfolder, only the cleaned save folder is used.
  return settings.useDateSubfolder ? pathIn(settings.saveDirectory, date) : QDir::cleanPath(settings.saveDirectory);
}

AppError folderError(const QString& folder, const QString& reason) {
  return AppError{errorDomain, folderCreationFailedCode,
                  tr(u"저장 폴더를 만들 수 없습니다: "_s, u"Cannot create the save folder: "_s) + folder + u" ("_s +
                      reason + u')'};
}

// A file where the folder should be is told as such; any other reason as
// the system gives it, in the interface language where the user can act.
QString failureReason(const std::error_code& failure) {
  // An existing non-folder at the path is reported with the system's "not a directory" text.
  if (failure == std::errc::file_exists) return systemErrorText(ENOTDIR);
  return systemErrorText(failure.value());
}

std::variant<QString, AppError> createdFolder(const QString& folder) {
  // A relative folder would land wherever the program happens to run.
  if (!QDir::isAbsolutePath(folder)) return folderError(folder, tr(u"절대 경로가 아님"_s, u"not an absolute path"_s));
  std::error_code failure;
  // The path is encoded as the file system expects. The error is caught instead of thrown.
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), failure);
  // Success is judged by whether a folder is there afterwards, not by the error code, so a folder
  // that already exists passes. Without an error code, a failure reads "not a folder".
  if (!QFileInfo(folder).isDir()) {
    const QString reason = failure ? failureReason(failure) : tr(u"폴더가 아님"_s, u"not a folder"_s);
    return folderError(folder, reason);
  }
  return folder;
}

// The folder part shared by both settings-window examples.
QString previewFolderPart(const NamingSettings& settings, const QString& date) {
  // Only the last component of the save folder is shown, not its full path.
  QString part = QDir(settings.saveDirectory).dirName() + u'/';
  if (settings.useDateSubfolder) part += date + u'/';
  return part;
}

}  // namespace

QString sequenceResetNotice() {
  return tr(u"자동 파일 순번이 1번으로 초기화되었습니다."_s, u"The automatic file number starts again at 1."_s);
}

QString sanitizedPrefix(const QString& fileNamePrefix) {
  // The order is separators, then media endings, then leading dots, then the byte limit. An empty
  // result becomes defaultPrefix.
  const QString cleaned = withoutLeadingDots(withoutMediaEndings(withoutSeparators(fileNamePrefix)));
  const QString limited = limitedToBytes(cleaned, prefixByteBudget);
  return limited.isEmpty() ? defaultPrefix : limited;
}

QString targetFolder(const NamingSettings& settings, const QDateTime& moment) {
  return folderFor(settings, textsOf(moment).date);
}

std::variant<QString, AppError> resolvedTargetFolder(const NamingSettings& settings, const QDateTime& moment) {
  return createdFolder(targetFolder(settings, moment));
}

std::variant<OutputDestination, AppError> makeOutputVideoPath(const NamingSettings& settings, VideoFileFormat format,
                                                              const RecordingTrigger& trigger,
                                                              const QDateTime& moment) {
  const MomentTexts texts = textsOf(moment);
  // The folder is created before any name is chosen, and a failure returns its error without a
  // path.
  const auto folderOrError = createdFolder(folderFor(settings, texts.date));
  if (const auto* error = std::get_if<AppError>(&folderOrError)) return *error;
  const QString& folder = std::get<QString>(folderOrError);
  const QString prefix = sanitizedPrefix(settings.fileNamePrefix);
  const QString extension = rawValue(format);
  // Only the dateSlotPrefix pattern moves the date to the front of slot and AI names.
  const bool dateFirst = settings.pattern == FileNamingPattern::dateSlotPrefix;

  // A scheduled slot takes precedence over an AI trigger, and both take precedence over the naming
  // pattern. Neither is numbered, so the sequence number is left unchanged.
  if (trigger.scheduledSlot) {
    const QString title = cleanedSlotTitle(trigger.scheduledSlot->title);
    const QString timeTag = trigger.scheduledSlot->safeFilenameTimeTag();
    const QString base = dateFirst ? texts.date + u'_' + title + u'_' + prefix + u'_' + timeTag
                                   : prefix + u'_' + texts.date + u'_' + title + u'_' + timeTag;
    return OutputDestination{FreeFileNames::firstFreeCopy(folder, base, extension), folder, std::nullopt};
  }
  if (trigger.isAITriggered) {
    // The clip number is at least two digits; 3 gives "03".
    const QString clipTag = u"AI자동"_s + QString::asprintf("%02d", trigger.aiClipSequenceNumber) + u"회차"_s;
    const QString base = dateFirst ? texts.date + u'_' + clipTag + u'_' + prefix + u'_' + texts.time
                                   : prefix + u'_' + clipTag + u'_' + texts.date + u'_' + texts.time;
    return OutputDestination{FreeFileNames::firstFreeCopy(folder, base, extension), folder, std::nullopt};
  }
  // The date-and-time pattern is checked before the numbered fallback, since it never counts.
  if (settings.pattern == FileNamingPattern::prefixDateTime) {
    const QString base = prefix + u'_' + texts.date + u'_' + texts.time;
    return OutputDestination{FreeFileNames::firstFreeCopy(folder, base, extension), folder, std::nullopt};
  }
  return firstFreeSequenceName(folder, settings, prefix, texts.date, extension);
}

std::variant<OutputDestination, AppError> makeOutputScreenshotPath(const NamingSettings& settings,
                                                                   ImageFileFormat format, const QDateTime& moment) {
  const MomentTexts texts = textsOf(moment);
  const auto folderOrError = createdFolder(folderFor(settings, texts.date));
  if (const auto* error = std::get_if<AppError>(&folderOrError)) return *error;
  const QString& folder = std::get<QString>(folderOrError);
  // Screenshots always use the full date and time stamp, whatever the pattern, and never advance
  // the counter.
  const QString base = sanitizedPrefix(settings.fileNamePrefix) + u"_캡처_"_s + texts.stamp;
  return OutputDestination{FreeFileNames::firstFreeCopy(folder, base, rawValue(format)), folder, std::nullopt};
}

QString previewVideoFilenameExample(const NamingSettings& settings, VideoFileFormat format, const QDateTime& now) {
  const MomentTexts texts = textsOf(now);
  const QString prefix = sanitizedPrefix(settings.fileNamePrefix);
  QString name;
  switch (settings.pattern) {
    case FileNamingPattern::prefixDateTime: name = prefix + u'_' + texts.date + u'_' + texts.time; break;
    // The slot pattern's example uses a fixed slot label instead of a real slot title.
    case FileNamingPattern::dateSlotPrefix: name = texts.date + u"_1교시_"_s + prefix; break;
    case FileNamingPattern::prefixDateSeq:
    case FileNamingPattern::prefixSeqOnly:
      // The numbered example shows the next number that would be tried, without checking whether
      // that file already exists.
      name = sequenceBaseName(settings.pattern, prefix, texts.date, sequenceStart(settings));
      break;
  }
  return previewFolderPart(settings, texts.date) + name + u'.' + rawValue(format);
}

QString previewScreenshotFilenameExample(const NamingSettings& settings, ImageFileFormat format,
                                         const QDateTime& now) {
  const QString date = textsOf(now).date;
  // The time part is fixed; only the date comes from now.
  return previewFolderPart(settings, date) + sanitizedPrefix(settings.fileNamePrefix) + u"_캡처_"_s + date +
         u"_10-30-00."_s + rawValue(format);
}

}  // namespace OutputFileNaming
