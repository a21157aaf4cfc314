// Files chosen or found on disk: the save folder, the watermark logo and the
// library's list of saved media.
#include "model/AppViewModel.h"

#include "core/SettingsStore.h"
#include "platform/system/FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
constexpr double choiceToastSeconds = 3.4;
}  // namespace

void AppViewModel::chooseSaveFolder() {
  const auto chosen = fileChooser_.chooseFolder(
      {::tr(u"이 폴더에 저장"_s, u"Save in This Folder"_s),
       ::tr(u"녹화된 영상과 캡처 이미지가 자동으로 저장될 폴더를 선택하세요."_s,
            u"Choose the folder where recordings and screenshots are saved."_s),
       saveDirectoryPath_});
  if (!chosen) return;
  const QString folder = QDir::cleanPath(*chosen);
  setSaveDirectoryPath(folder);
  SettingsStore::shared().setString(saveDirStorageKey_, folder);
  // A folder that cannot be made is reported by the first write into it.
  QDir().mkpath(folder);
  showToast(::tr(u"저장 폴더 변경됨: "_s, u"Save folder changed: "_s) + QDir(folder).dirName(), choiceToastSeconds);
  // The library shows the folder files are now saved to, not the old one.
  refreshMediaLibrary();
}

void AppViewModel::chooseWatermarkLogoFile() {
  const auto chosen = fileChooser_.chooseFile(
      {::tr(u"로고 선택"_s, u"Select Logo"_s),
       ::tr(u"영상 모서리에 각인할 투명 배경 PNG 또는 JPG 로고 파일을 선택하세요."_s,
            u"Select a PNG or JPG logo image for your watermark."_s),
       QString()},
      {u"png"_s, u"jpg"_s, u"jpeg"_s});
  if (!chosen) return;
  // Each write saves the watermark and hands it to the engine.
  WatermarkConfig config = watermarkConfig_;
  config.logoImagePath = *chosen;
  setWatermarkConfig(config);
  config.isEnabled = true;
  setWatermarkConfig(config);
  showToast(::tr(u"워터마크 로고 설정됨: "_s, u"Watermark logo set: "_s) + QFileInfo(*chosen).fileName(),
            choiceToastSeconds);
}

void AppViewModel::refreshMediaLibrary() {
  refreshDiskSpaceStatus();
  // The walk runs on the scanner's queue; only the newest refresh is published.
  libraryScanner_.refresh(saveDirectoryPath_, [model = QPointer<AppViewModel>(this)](std::vector<LibraryMediaEntry> entries) {
    if (model) model->setLibraryEntries(entries);
  });
}
