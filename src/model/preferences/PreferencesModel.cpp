#include "model/preferences/PreferencesModel.h"

#include "core/SettingsStore.h"
#include "model/ModelDefaults.h"
#include "platform/system/FileChooser.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

SettingsStore& settings() { return SettingsStore::shared(); }

const QString saveDirStorageKey = u"Brivora.saveDirPath.v1"_s;
const QString watermarkStorageKey = u"Brivora.watermarkConfig.v1"_s;
const QString& koreanDefaultPrefix = OutputFileNaming::defaultPrefix;
const QString englishDefaultPrefix = u"Recording"_s;
constexpr double choiceNoticeSeconds = 3.4;

}  // namespace

PreferencesModel::PreferencesModel(FileChooser& fileChooser, QObject* parent)
    : QObject(parent), fileChooser_(fileChooser), appLanguage_(L10n::current()) {
  saveDirectoryPath_ = ModelDefaults::saveFolder(settings().string(saveDirStorageKey));
  // A folder that cannot be made is reported by the first write into it.
  QDir().mkpath(saveDirectoryPath_);
  loadStoredSettings();
  restoreWatermark();
}

void PreferencesModel::loadStoredSettings() {
  auto& store = settings();
  const auto present = [&](const char* key) { return store.contains(QString::fromLatin1(key)); };
  const auto text = [&](const char* key) { return store.string(QString::fromLatin1(key)); };

  if (present("Brivora.useDateSubfolder")) setUseDateSubfolder(store.boolValue(u"Brivora.useDateSubfolder"_s));
  if (auto prefix = text("Brivora.fileNamePrefix"); prefix && !prefix->isEmpty()) setFileNamePrefix(*prefix);
  if (auto raw = text("Brivora.videoFileFormat")) {
    if (auto format = fromRawValue<VideoFileFormat>(*raw)) setVideoFileFormat(*format);
  }
  if (auto raw = text("Brivora.imageFileFormat")) {
    if (auto format = fromRawValue<ImageFileFormat>(*raw)) setImageFileFormat(*format);
  }
  if (auto raw = text("Brivora.fileNamingPattern")) {
    if (auto pattern = fromRawValue<FileNamingPattern>(*raw)) setFileNamingPattern(*pattern);
  }
  if (present("Brivora.nextSequenceNumber")) {
    const long long stored = store.integerValue(u"Brivora.nextSequenceNumber"_s);
    setNextSequenceNumber(static_cast<int>(std::clamp<long long>(stored, 1, INT32_MAX)));
  }
  if (present("Brivora.fps")) {
    const auto stored = store.integerValue(u"Brivora.fps"_s);
    if (stored == 30 || stored == 60) setFps(static_cast<int>(stored));
  }
  if (present("Brivora.useHEVC")) setUseHEVC(store.boolValue(u"Brivora.useHEVC"_s));
}

void PreferencesModel::restoreWatermark() {
  const auto stored = settings().data(watermarkStorageKey);
  if (!stored) return;
  if (auto decoded = WatermarkConfig::decode(*stored)) {
    watermarkConfig_ = *decoded;
    saveWatermarkConfig();
  }
}

void PreferencesModel::setFps(int value) {
  publish(this, fps_, value, &PreferencesModel::fpsChanged);
  settings().setInteger(u"Brivora.fps"_s, value);
}

void PreferencesModel::setUseHEVC(bool value) {
  publish(this, useHEVC_, value, &PreferencesModel::useHEVCChanged);
  settings().setBool(u"Brivora.useHEVC"_s, value);
}

void PreferencesModel::setUseDateSubfolder(bool value) {
  publish(this, useDateSubfolder_, value, &PreferencesModel::useDateSubfolderChanged);
  settings().setBool(u"Brivora.useDateSubfolder"_s, value);
}

void PreferencesModel::setFileNamePrefix(const QString& value) {
  publish(this, fileNamePrefix_, value, &PreferencesModel::fileNamePrefixChanged);
  // Stored as typed; only file names use the cleaned form.
  settings().setString(u"Brivora.fileNamePrefix"_s, value);
}

void PreferencesModel::setVideoFileFormat(VideoFileFormat value) {
  publish(this, videoFileFormat_, value, &PreferencesModel::videoFileFormatChanged);
  settings().setString(u"Brivora.videoFileFormat"_s, rawValue(value));
}

void PreferencesModel::setImageFileFormat(ImageFileFormat value) {
  publish(this, imageFileFormat_, value, &PreferencesModel::imageFileFormatChanged);
  settings().setString(u"Brivora.imageFileFormat"_s, rawValue(value));
}

void PreferencesModel::setFileNamingPattern(FileNamingPattern value) {
  publish(this, fileNamingPattern_, value, &PreferencesModel::fileNamingPatternChanged);
  settings().setString(u"Brivora.fileNamingPattern"_s, rawValue(value));
}

void PreferencesModel::setNextSequenceNumber(int value) {
  publish(this, nextSequenceNumber_, value, &PreferencesModel::nextSequenceNumberChanged);
  settings().setInteger(u"Brivora.nextSequenceNumber"_s, value);
}

void PreferencesModel::setWatermarkConfig(const WatermarkConfig& value) {
  publish(this, watermarkConfig_, value, &PreferencesModel::watermarkConfigChanged);
  saveWatermarkConfig();
}

void PreferencesModel::saveWatermarkConfig() { settings().setData(watermarkStorageKey, watermarkConfig_.encoded()); }

void PreferencesModel::setLanguage(AppLanguage language) {
  if (language == appLanguage_) return;
  L10n::setCurrent(language);
  setAppLanguage(language);
  if (language == AppLanguage::en && fileNamePrefix_ == koreanDefaultPrefix) {
    setFileNamePrefix(englishDefaultPrefix);
  } else if (language == AppLanguage::ko && fileNamePrefix_ == englishDefaultPrefix) {
    setFileNamePrefix(koreanDefaultPrefix);
  }
  emit languageSwitched();
}

void PreferencesModel::chooseSaveFolder() {
  const auto chosen = fileChooser_.chooseFolder(
      {::tr(u"이 폴더에 저장"_s, u"Save in This Folder"_s),
       ::tr(u"녹화된 영상과 캡처 이미지가 자동으로 저장될 폴더를 선택하세요."_s,
            u"Choose the folder where recordings and screenshots are saved."_s),
       saveDirectoryPath_});
  if (!chosen) return;
  const QString folder = QDir::cleanPath(*chosen);
  setSaveDirectoryPath(folder);
  settings().setString(saveDirStorageKey, folder);
  // A folder that cannot be made is reported by the first write into it.
  QDir().mkpath(folder);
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
  config.isEnabled = true;
  setWatermarkConfig(config);
  emit notice(::tr(u"워터마크 로고 설정됨: "_s, u"Watermark logo set: "_s) + QFileInfo(*chosen).fileName(),
              choiceNoticeSeconds);
}
