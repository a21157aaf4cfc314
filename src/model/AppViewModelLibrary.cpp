// The library's list of saved media in the save folder.
#include "model/AppViewModel.h"

#include "model/preferences/PreferencesModel.h"

#include <QPointer>

void AppViewModel::refreshMediaLibrary() {
  refreshDiskSpaceStatus();
  // The walk runs on the scanner's queue; only the newest refresh is published.
  libraryScanner_.refresh(preferences_->saveDirectoryPath(), [model = QPointer<AppViewModel>(this)](std::vector<LibraryMediaEntry> entries) {
    if (model) model->setLibraryEntries(entries);
  });
}
