/*
 * Builds the preferences from the settings store and keeps the two in step. The constructor
 * resolves and makes the save folder, then restores each stored choice through its setter and the
 * watermark directly. The language switch swaps an untouched default file name prefix for the
 * other language's default. The two choose methods ask the file chooser, store what was picked and
 * announce it through notice.
 */
#include "model/preferences/PreferencesModel.h"

#include "core/SettingsStore.h"
#include "model/ModelDefaults.h"
#include "platform/system/FileChooser.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

namespace Stored = PreferencesSettings;

// A reference, so the comparison in setLanguage always uses the naming rules' own default. That
// default counts as the Korean one.
const QString& koreanDefaultPrefix = OutputFileNaming::defaultPrefix;
// The English counterpart. Only this exact text is turned back into the naming default when
// switching to Korean.
const QString englishDefaultPrefix = u"Recording"_s;
// How long a choice's notice stays up, in seconds.
constexpr double choiceNoticeSeconds = 3.4;

}  // namespace

PreferencesModel::PreferencesModel(FileChooser& fileChooser, SettingsStore& settings, QObject* parent)
    : QObject(parent), fileChooser_(fileChooser), settings_(settings), appLanguage_(L10n::current()) {
  // The save folder is assigned directly, without saveDirectoryPathChanged and without writing it
  // back. loadStoredSettings never touches it.
  saveDirectoryPath_ = ModelDefaults::saveFolder(Stored::saveDirectoryPath.load(settings_));
  // A folder that cannot be made is reported by the first write into it.
  QDir().mkpath(saveDirectoryPath_);
  // Every stored value goes through its setter, so it is notified and saved once more. Keys that
  // were never stored keep the member initialisers, which are the settings' fallbacks.
  loadStoredSettings();
  restoreWatermark();
}

// Only what is stored and taken is written back, through its setter.
void PreferencesModel::loadStoredSettings() {
  if (auto stored = Stored::useDateSubfolder.load(settings_)) setUseDateSubfolder(*stored);
  if (auto stored = Stored::fileNamePrefix.load(settings_)) setFileNamePrefix(*stored);
  if (auto stored = Stored::videoFileFormat.load(settings_)) setVideoFileFormat(*stored);
  if (auto stored = Stored::imageFileFormat.load(settings_)) setImageFileFormat(*stored);
  if (auto stored = Stored::fileNamingPattern.load(settings_)) setFileNamingPattern(*stored);
  // The setting clamps the stored number into 1..INT32_MAX, so a stored 0 or -5 loads as 1.
  if (auto stored = Stored::nextSequenceNumber.load(settings_)) setNextSequenceNumber(*stored);
  // Any stored rate other than 30 or 60, such as 24, is refused, and fps stays at its fallback of
  // 30.
  if (auto stored = Stored::fps.load(settings_)) setFps(*stored);
  if (auto stored = Stored::useHEVC.load(settings_)) setUseHEVC(*stored);
}

// Unlike the setters, this emits no watermarkConfigChanged. A config that decodes is saved again
// as encoded() gives it; one that does not decode leaves the fallback and writes nothing.
void PreferencesModel::restoreWatermark() {
  if (auto stored = Stored::watermarkConfig.load(settings_)) {
    watermarkConfig_ = *stored;
    Stored::watermarkConfig.save(settings_, watermarkConfig_);
  }
}

void PreferencesModel::setFps(int value) {
  publishStored(this, fps_, value, &PreferencesModel::fpsChanged, Stored::fps, settings_);
}

void PreferencesModel::setUseHEVC(bool value) {
  publishStored(this, useHEVC_, value, &PreferencesModel::useHEVCChanged, Stored::useHEVC, settings_);
}

void PreferencesModel::setUseDateSubfolder(bool value) {
  publishStored(this, useDateSubfolder_, value, &PreferencesModel::useDateSubfolderChanged, Stored::useDateSubfolder,
                settings_);
}

void PreferencesModel::setFileNamePrefix(const QString& value) {
  publish(this, fileNamePrefix_, value, &PreferencesModel::fileNamePrefixChanged);
  // Stored as typed, also empty: the settings field stores every keystroke.
  // Only file names use the cleaned form, and an empty prefix names files as
  // the default does, which is what loading reads it as.
  settings_.setString(Stored::fileNamePrefix.key(), value);
}

void PreferencesModel::setVideoFileFormat(VideoFileFormat value) {
  publishStored(this, videoFileFormat_, value, &PreferencesModel::videoFileFormatChanged, Stored::videoFileFormat,
                settings_);
}

void PreferencesModel::setImageFileFormat(ImageFileFormat value) {
  publishStored(this, imageFileFormat_, value, &PreferencesModel::imageFileFormatChanged, Stored::imageFileFormat,
                settings_);
}

void PreferencesModel::setFileNamingPattern(FileNamingPattern value) {
  publishStored(this, fileNamingPattern_, value, &PreferencesModel::fileNamingPatternChanged,
                Stored::fileNamingPattern, settings_);
}

void PreferencesModel::setNextSequenceNumber(int value) {
  publishStored(this, nextSequenceNumber_, value, &PreferencesModel::nextSequenceNumberChanged,
                Stored::nextSequenceNumber, settings_);
}

void PreferencesModel::setWatermarkConfig(const WatermarkConfig& value) {
  publishStored(this, watermarkConfig_, value, &PreferencesModel::watermarkConfigChanged, Stored::watermarkConfig,
                settings_);
}

// Order matters here: L10n switches before appLanguageChanged, so its handlers already see the new
// language. The prefix swap follows, and languageSwitched comes last.
void PreferencesModel::setLanguage(AppLanguage language) {
  if (language == appLanguage_) return;
  L10n::setCurrent(language);
  setAppLanguage(language);
  // Example: under English, a prefix equal to the naming default becomes "Recording"; going back
  // to Korean, "Recording" becomes the default again. A prefix such as "Clip" stays.
  if (language == AppLanguage::en && fileNamePrefix_ == koreanDefaultPrefix) {
    setFileNamePrefix(englishDefaultPrefix);
  } else if (language == AppLanguage::ko && fileNamePrefix_ == englishDefaultPrefix) {
    setFileNamePrefix(koreanDefaultPrefix);
  }
  emit languageSwitched();
}

void PreferencesModel::chooseSaveFolder() {
  // The request carries the current save folder. A cancelled dialog gives no value and changes
  // nothing.
  const auto chosen = fileChooser_.chooseFolder(
      {::tr(u"이 폴더에 저장"_s, u"Save in This Folder"_s),
       ::tr(u"녹화된 영상과 캡처 이미지가 자동으로 저장될 폴더를 선택하세요."_s,
            u"Choose the folder where recordings and screenshots are saved."_s),
       saveDirectoryPath_});
  if (!chosen) return;
  // cleanPath removes redundant parts, so "/home/u/Videos/../Clips/" is stored as "/home/u/Clips".
  const QString folder = QDir::cleanPath(*chosen);
  setSaveDirectoryPath(folder);
  // The folder is persisted here, not by setSaveDirectoryPath, which only publishes. Writing the
  // saveDirectoryPath property from a view therefore does not store it.
  Stored::saveDirectoryPath.save(settings_, folder);
  // A folder that cannot be made is reported by the first write into it.
  QDir().mkpath(folder);
  // Only the last path component is shown, for example "Clips" for "/home/u/Clips".
  emit notice(::tr(u"저장 폴더 변경됨: "_s, u"Save folder changed: "_s) + QDir(folder).dirName(), choiceNoticeSeconds);
  emit saveFolderChosen();
}

void PreferencesModel::chooseWatermarkLogoFile() {
  const auto chosen = fileChooser_.chooseFile(
      {::tr(u"로고 선택"_s, u"Select Logo"_s),
       ::tr(u"영상 모서리에 각인할 투명 배경 PNG 또는 JPG 로고 파일을 선택하세요."_s,
            u"Select a PNG or JPG logo image for your watermark."_s),
       QString()},
      {u"png"_s, u"jpg"_s, u"jpeg"_s});
  if (!chosen) return;
  // Each write saves the watermark and reaches the engine.
  WatermarkConfig config = watermarkConfig_;
  config.logoImagePath = *chosen;
  setWatermarkConfig(config);
  // Enabling is a second write after the path, so one choice gives two watermarkConfigChanged. A
  // watermark that was already on takes the new logo and stays on.
  config.isEnabled = true;
  setWatermarkConfig(config);
  emit notice(::tr(u"워터마크 로고 설정됨: "_s, u"Watermark logo set: "_s) + QFileInfo(*chosen).fileName(),
              choiceNoticeSeconds);
}
