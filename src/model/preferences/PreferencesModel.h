#pragma once

#include "core/AppError.h"
#include "core/FileFormats.h"
#include "core/Localization.h"
#include "core/WatermarkConfig.h"
#include "model/OutputFileNaming.h"
#include "model/Publish.h"
#include "model/preferences/PreferencesSettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <variant>

class FileChooser;
class SettingsStore;

// The user's lasting choices: the interface language, the frame rate and
// codec, where files are saved and what they are called, and the watermark.
// Every write notifies, also of an equal value, and then stores the value;
// a value loading would refuse or normalise (PreferencesSettings.h) is
// refused or normalised by the write too.
// What the user is to be told goes out as `notice`. Main thread only.
class PreferencesModel : public QObject {
  Q_OBJECT
  // The requested tab is the model's request: read-only to the views.
  Q_PROPERTY(AppLanguage appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged)
  Q_PROPERTY(int fps READ fps WRITE setFps NOTIFY fpsChanged)
  Q_PROPERTY(bool useHEVC READ useHEVC WRITE setUseHEVC NOTIFY useHEVCChanged)
  Q_PROPERTY(QString saveDirectoryPath READ saveDirectoryPath WRITE setSaveDirectoryPath NOTIFY saveDirectoryPathChanged)
  Q_PROPERTY(bool useDateSubfolder READ useDateSubfolder WRITE setUseDateSubfolder NOTIFY useDateSubfolderChanged)
  Q_PROPERTY(QString fileNamePrefix READ fileNamePrefix WRITE setFileNamePrefix NOTIFY fileNamePrefixChanged)
  Q_PROPERTY(VideoFileFormat videoFileFormat READ videoFileFormat WRITE setVideoFileFormat NOTIFY videoFileFormatChanged)
  Q_PROPERTY(ImageFileFormat imageFileFormat READ imageFileFormat WRITE setImageFileFormat NOTIFY imageFileFormatChanged)
  Q_PROPERTY(FileNamingPattern fileNamingPattern READ fileNamingPattern WRITE setFileNamingPattern NOTIFY fileNamingPatternChanged)
  Q_PROPERTY(int nextSequenceNumber READ nextSequenceNumber WRITE setNextSequenceNumber NOTIFY nextSequenceNumberChanged)
  Q_PROPERTY(WatermarkConfig watermarkConfig READ watermarkConfig WRITE setWatermarkConfig NOTIFY watermarkConfigChanged)
  Q_PROPERTY(int requestedSettingsTabIndex READ requestedSettingsTabIndex NOTIFY requestedSettingsTabIndexChanged)

 public:
  // Reads the stored choices; the save folder is made when it is missing.
  PreferencesModel(FileChooser& fileChooser, SettingsStore& settings, QObject* parent = nullptr);

  AppLanguage appLanguage() const { return appLanguage_; }
  void setAppLanguage(AppLanguage value) { publish(this, appLanguage_, value, &PreferencesModel::appLanguageChanged); }
  int fps() const { return fps_; }
  void setFps(int value);
  bool useHEVC() const { return useHEVC_; }
  void setUseHEVC(bool value);
  const QString& saveDirectoryPath() const { return saveDirectoryPath_; }
  void setSaveDirectoryPath(const QString& value) { publish(this, saveDirectoryPath_, value, &PreferencesModel::saveDirectoryPathChanged); }
  bool useDateSubfolder() const { return useDateSubfolder_; }
  void setUseDateSubfolder(bool value);
  const QString& fileNamePrefix() const { return fileNamePrefix_; }
  void setFileNamePrefix(const QString& value);
  VideoFileFormat videoFileFormat() const { return videoFileFormat_; }
  void setVideoFileFormat(VideoFileFormat value);
  ImageFileFormat imageFileFormat() const { return imageFileFormat_; }
  void setImageFileFormat(ImageFileFormat value);
  FileNamingPattern fileNamingPattern() const { return fileNamingPattern_; }
  void setFileNamingPattern(FileNamingPattern value);
  int nextSequenceNumber() const { return nextSequenceNumber_; }
  void setNextSequenceNumber(int value);
  const WatermarkConfig& watermarkConfig() const { return watermarkConfig_; }
  void setWatermarkConfig(const WatermarkConfig& value);
  // The tab the settings window opens on.
  int requestedSettingsTabIndex() const { return requestedSettingsTabIndex_; }
  void setRequestedSettingsTabIndex(int value) { publish(this, requestedSettingsTabIndex_, value, &PreferencesModel::requestedSettingsTabIndexChanged); }

  // Switches the interface language; the other language's default prefix
  // follows, the user's own stays. Nothing happens for the current one;
  // after a switch comes `languageSwitched`.
  void setLanguage(AppLanguage language);

  // Asks the user for the save folder, then stores and makes it; a chosen
  // one is announced by `saveFolderChosen`.
  void chooseSaveFolder();
  // Asks the user for a logo and switches the watermark on with it.
  void chooseWatermarkLogoFile();

  // Output file naming (PreferencesNaming.cpp). An empty path means the
  // folder could not be made; the user has been told and nothing should be
  // written.
  QString resolvedTargetFolderPath(const QDateTime& date, bool createIfMissing);
  QString sanitizedPrefix() const;
  QString makeOutputVideoPath(const OutputFileNaming::RecordingTrigger& trigger);
  // As makeOutputVideoPath, but why there is no path is handed back, not told.
  std::variant<QString, AppError> takeOutputVideoPath(const OutputFileNaming::RecordingTrigger& trigger);
  QString makeOutputScreenshotPath();
  QString previewVideoFilenameExample() const;
  QString previewScreenshotFilenameExample() const;
  void resetSequenceNumber();

 signals:
  void appLanguageChanged();
  void fpsChanged();
  void useHEVCChanged();
  void saveDirectoryPathChanged();
  void useDateSubfolderChanged();
  void fileNamePrefixChanged();
  void videoFileFormatChanged();
  void imageFileFormatChanged();
  void fileNamingPatternChanged();
  void nextSequenceNumberChanged();
  void watermarkConfigChanged();
  void requestedSettingsTabIndexChanged();
  // Something to tell the user, for `seconds`.
  void notice(const QString& message, double seconds);
  void languageSwitched();
  void saveFolderChosen();

 private:
  void loadStoredSettings();
  void restoreWatermark();
  OutputFileNaming::NamingSettings namingSettings() const;
  std::variant<QString, AppError> takeDestination(
      const std::variant<OutputFileNaming::OutputDestination, AppError>& destination);
  QString pathOrNotice(const std::variant<QString, AppError>& taken);

  FileChooser& fileChooser_;
  SettingsStore& settings_;

  AppLanguage appLanguage_;
  int fps_{PreferencesSettings::fps.fallback};
  bool useHEVC_{PreferencesSettings::useHEVC.fallback};
  QString saveDirectoryPath_;
  bool useDateSubfolder_{PreferencesSettings::useDateSubfolder.fallback};
  QString fileNamePrefix_{PreferencesSettings::fileNamePrefix.fallback};
  VideoFileFormat videoFileFormat_{PreferencesSettings::videoFileFormat.fallback};
  ImageFileFormat imageFileFormat_{PreferencesSettings::imageFileFormat.fallback};
  FileNamingPattern fileNamingPattern_{PreferencesSettings::fileNamingPattern.fallback};
  int nextSequenceNumber_{PreferencesSettings::nextSequenceNumber.fallback};
  WatermarkConfig watermarkConfig_{PreferencesSettings::watermarkConfig.fallback};
  int requestedSettingsTabIndex_{0};
};
