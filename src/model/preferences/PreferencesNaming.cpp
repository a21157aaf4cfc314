// Where recordings and screenshots go and what they are called: the choices
// handed to the naming rules, and the sequence number they return stored back.
#include "model/preferences/PreferencesModel.h"

namespace {
// A folder that cannot be made is told as long as any other toast.
constexpr double errorNoticeSeconds = 3.4;
}  // namespace

OutputFileNaming::NamingSettings PreferencesModel::namingSettings() const {
  return {saveDirectoryPath_, useDateSubfolder_, fileNamePrefix_, fileNamingPattern_, nextSequenceNumber_};
}

// The chosen path, with the sequence number moved on when one was taken, or
// why there is none.
std::variant<QString, AppError> PreferencesModel::takeDestination(
    const std::variant<OutputFileNaming::OutputDestination, AppError>& destination) {
  if (const auto* error = std::get_if<AppError>(&destination)) return *error;
  const auto& chosen = std::get<OutputFileNaming::OutputDestination>(destination);
  if (chosen.nextSequenceNumber) setNextSequenceNumber(*chosen.nextSequenceNumber);
  return chosen.filePath;
}

// The path, or empty after telling the user why there is none.
QString PreferencesModel::pathOrNotice(const std::variant<QString, AppError>& taken) {
  if (const auto* error = std::get_if<AppError>(&taken)) {
    emit notice(error->message, errorNoticeSeconds);
    return {};
  }
  return std::get<QString>(taken);
}

QString PreferencesModel::resolvedTargetFolderPath(const QDateTime& date, bool createIfMissing) {
  if (!createIfMissing) return OutputFileNaming::targetFolder(namingSettings(), date);
  const auto folder = OutputFileNaming::resolvedTargetFolder(namingSettings(), date);
  if (const auto* error = std::get_if<AppError>(&folder)) {
    emit notice(error->message, errorNoticeSeconds);
    return {};
  }
  return std::get<QString>(folder);
}

QString PreferencesModel::sanitizedPrefix() const { return OutputFileNaming::sanitizedPrefix(fileNamePrefix_); }

QString PreferencesModel::makeOutputVideoPath(const OutputFileNaming::RecordingTrigger& trigger) {
  return pathOrNotice(takeOutputVideoPath(trigger));
}

std::variant<QString, AppError> PreferencesModel::takeOutputVideoPath(const OutputFileNaming::RecordingTrigger& trigger) {
  return takeDestination(OutputFileNaming::makeOutputVideoPath(namingSettings(), videoFileFormat_, trigger,
                                                               QDateTime::currentDateTime()));
}

QString PreferencesModel::makeOutputScreenshotPath() {
  return pathOrNotice(takeDestination(
      OutputFileNaming::makeOutputScreenshotPath(namingSettings(), imageFileFormat_, QDateTime::currentDateTime())));
}

QString PreferencesModel::previewVideoFilenameExample() const {
  return OutputFileNaming::previewVideoFilenameExample(namingSettings(), videoFileFormat_, QDateTime::currentDateTime());
}

QString PreferencesModel::previewScreenshotFilenameExample() const {
  return OutputFileNaming::previewScreenshotFilenameExample(namingSettings(), imageFileFormat_,
                                                            QDateTime::currentDateTime());
}

void PreferencesModel::resetSequenceNumber() {
  setNextSequenceNumber(OutputFileNaming::firstSequenceNumber);
  emit notice(OutputFileNaming::sequenceResetNotice(), OutputFileNaming::sequenceResetNoticeSeconds);
}
