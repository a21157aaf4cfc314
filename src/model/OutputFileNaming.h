#pragma once

#include "core/AppError.h"
#include "core/FileFormats.h"
#include "core/ScheduleSlot.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

// Where recordings and screenshots are written and what they are called. The
// model hands in its naming settings and the moment of the call (taken once,
// so the day folder and the date in the name always agree) and stores what
// comes back.
namespace OutputFileNaming {

inline const QString defaultPrefix = QStringLiteral("수업녹화");
inline const QString defaultSlotTitle = QStringLiteral("예약녹화");

// Resetting the sequence: the number it restarts from and the notice shown.
inline constexpr int firstSequenceNumber = 1;
QString sequenceResetNotice();
inline constexpr double sequenceResetNoticeSeconds = 3.4;

// Error domain of a destination that cannot be prepared.
inline const QString errorDomain = QStringLiteral("BrivoraNaming");
inline constexpr int folderCreationFailedCode = 1;

struct NamingSettings {
  QString saveDirectory;
  bool useDateSubfolder = false;
  QString fileNamePrefix;
  FileNamingPattern pattern = FileNamingPattern::prefixDateTime;
  int nextSequenceNumber = firstSequenceNumber;
};

// What started a recording; a slot wins over the sound trigger.
struct RecordingTrigger {
  std::optional<ScheduleSlot> scheduledSlot;
  bool isAITriggered = false;
  int aiClipSequenceNumber = 1;
};

struct OutputDestination {
  QString filePath;  // free when it was chosen; nothing is reserved
  QString folder;    // exists once the destination is returned
  // Present only when a sequence name was taken: the number the model stores.
  std::optional<int> nextSequenceNumber;
};

// The prefix as it goes into names: never empty, no path separators, no
// media ending, no leading dot.
QString sanitizedPrefix(const QString& fileNamePrefix);

// The folder for a file made at `moment`, as a path; nothing is created.
QString targetFolder(const NamingSettings& settings, const QDateTime& moment);
// The same folder, created with its parents.
std::variant<QString, AppError> resolvedTargetFolder(const NamingSettings& settings, const QDateTime& moment);

std::variant<OutputDestination, AppError> makeOutputVideoPath(const NamingSettings& settings, VideoFileFormat format,
                                                              const RecordingTrigger& trigger,
                                                              const QDateTime& moment);
std::variant<OutputDestination, AppError> makeOutputScreenshotPath(const NamingSettings& settings,
                                                                   ImageFileFormat format, const QDateTime& moment);

// Examples for the settings window; they look at nothing on disk.
QString previewVideoFilenameExample(const NamingSettings& settings, VideoFileFormat format, const QDateTime& now);
QString previewScreenshotFilenameExample(const NamingSettings& settings, ImageFileFormat format,
                                         const QDateTime& now);

}  // namespace OutputFileNaming
