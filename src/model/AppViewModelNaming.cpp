// Where recordings and screenshots go and what they are called: the model's
// settings handed to the naming rules, and what the rules return stored back.
#include "model/AppViewModel.h"

#include "model/OutputFileNaming.h"

#include <variant>

namespace {

// A fresh snapshot is taken on each call, so every path and preview uses the model's current
// settings and sequence counter.
OutputFileNaming::NamingSettings namingSettingsOf(const AppViewModel& model) {
  return {model.saveDirectoryPath(), model.useDateSubfolder(), model.fileNamePrefix(), model.fileNamingPattern(),
          model.nextSequenceNumber()};
}

// The chosen path, with the sequence number moved on when one was taken, or
// why there is none.
std::variant<QString, AppError> takeDestination(
    AppViewModel& model, const std::variant<OutputFileNaming::OutputDestination, AppError>& destination) {
  // An error is passed through unchanged, and the sequence counter is not touched.
  if (const auto* error = std::get_if<AppError>(&destination)) return *error;
  const auto& chosen = std::get<OutputFileNaming::OutputDestination>(destination);
  // The counter moves on only when the naming rules return a new value, so a path made without a
  // sequence number leaves it alone.
  if (chosen.nextSequenceNumber) model.setNextSequenceNumber(*chosen.nextSequenceNumber);
  return chosen.filePath;
}

// The path, or empty after telling the user why there is none.
QString pathOrToast(AppViewModel& model, const std::variant<QString, AppError>& taken) {
  // Turns an error into a toast of its message and an empty path. Callers treat empty as meaning
  // there is no destination.
  if (const auto* error = std::get_if<AppError>(&taken)) {
    model.showToast(error->message);
    return {};
  }
  return std::get<QString>(taken);
}

}  // namespace

// Without creation, the folder is only computed and no error can arise. With creation, a failure
// is toasted and an empty path is returned.
QString AppViewModel::resolvedTargetFolderPath(const QDateTime& date, bool createIfMissing) {
  const auto settings = namingSettingsOf(*this);
  if (!createIfMissing) return OutputFileNaming::targetFolder(settings, date);
  const auto folder = OutputFileNaming::resolvedTargetFolder(settings, date);
  if (const auto* error = std::get_if<AppError>(&folder)) {
    showToast(error->message);
    return {};
  }
  return std::get<QString>(folder);
}

QString AppViewModel::sanitizedPrefix() const { return OutputFileNaming::sanitizedPrefix(fileNamePrefix_); }

// Reports a failure as a toast, while takeOutputVideoPath returns the AppError so that callers can
// handle it themselves.
QString AppViewModel::makeOutputVideoPath(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered) {
  return pathOrToast(*this, takeOutputVideoPath(scheduledSlot, isAITriggered));
}

std::variant<QString, AppError> AppViewModel::takeOutputVideoPath(const std::optional<ScheduleSlot>& scheduledSlot,
                                                                  bool isAITriggered) {
  // The AI clip counter is passed in, but only the general nextSequenceNumber is written back,
  // through takeDestination.
  const OutputFileNaming::RecordingTrigger trigger{scheduledSlot, isAITriggered, aiClipSequenceNumber_};
  return takeDestination(*this, OutputFileNaming::makeOutputVideoPath(namingSettingsOf(*this), videoFileFormat_,
                                                                      trigger, QDateTime::currentDateTime()));
}

QString AppViewModel::makeOutputScreenshotPath() {
  return pathOrToast(*this, takeDestination(*this, OutputFileNaming::makeOutputScreenshotPath(
                                                       namingSettingsOf(*this), imageFileFormat_,
                                                       QDateTime::currentDateTime())));
}

// The previews bypass takeDestination, so showing an example never advances the sequence counter.
QString AppViewModel::previewVideoFilenameExample() const {
  return OutputFileNaming::previewVideoFilenameExample(namingSettingsOf(*this), videoFileFormat_,
                                                       QDateTime::currentDateTime());
}

QString AppViewModel::previewScreenshotFilenameExample() const {
  return OutputFileNaming::previewScreenshotFilenameExample(namingSettingsOf(*this), imageFileFormat_,
                                                            QDateTime::currentDateTime());
}

// Goes back to the naming rules' first number and tells the user with the rules' own notice and
// duration.
void AppViewModel::resetSequenceNumber() {
  setNextSequenceNumber(OutputFileNaming::firstSequenceNumber);
  showToast(OutputFileNaming::sequenceResetNotice(), OutputFileNaming::sequenceResetNoticeSeconds);
}
