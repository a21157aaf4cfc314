/*
 * Keeps the library's list and free-space state current: a refresh reads the disk at once and
 * hands the folder walk to the scanner, whose answer arrives later.
 */
#include "model/library/LibraryModel.h"

#include "core/DiskSpaceGuard.h"
#include "model/preferences/PreferencesModel.h"

#include <QPointer>

LibraryModel::LibraryModel(const PreferencesModel& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {}

void LibraryModel::refreshMediaLibrary() {
  refreshDiskSpaceStatus();
  scanner_.refresh(preferences_.saveDirectoryPath(),
                   [library = QPointer<LibraryModel>(this)](std::vector<LibraryMediaEntry> entries) {
                     if (library) library->setLibraryEntries(entries);
                   });
}

void LibraryModel::refreshDiskSpaceStatus() {
  // One reading for both, so the label and the flag never disagree.
  const auto free = DiskSpaceGuard::availableBytes(preferences_.saveDirectoryPath());
  setFreeDiskSpaceLabel(DiskSpaceGuard::formattedFreeSpace(free));
  // A free space that cannot be read counts as not low.
  setIsDiskSpaceLow(free && *free < DiskSpaceGuard::lowWarningThresholdBytes);
}
