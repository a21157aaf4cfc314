#pragma once

#include "library/LibraryMediaEntry.h"
#include "library/MediaLibraryScanner.h"
#include "model/Publish.h"

#include <QObject>
#include <QString>

#include <vector>

class PreferencesModel;

// The save folder's media as the library lists them (newest first) and how
// much room is left on the folder's disk. The folder is the one the
// preferences hold when a refresh starts; the walk runs off the main thread
// and only the newest refresh is published. Every write notifies, also of
// an equal value. Main thread only.
class LibraryModel : public QObject {
  Q_OBJECT
  // Fed by the scan alone: read-only to the views.
  Q_PROPERTY(std::vector<LibraryMediaEntry> libraryEntries READ libraryEntries NOTIFY libraryEntriesChanged)
  Q_PROPERTY(QString freeDiskSpaceLabel READ freeDiskSpaceLabel NOTIFY freeDiskSpaceLabelChanged)
  Q_PROPERTY(bool isDiskSpaceLow READ isDiskSpaceLow NOTIFY isDiskSpaceLowChanged)

 public:
  explicit LibraryModel(const PreferencesModel& preferences, QObject* parent = nullptr);

  const std::vector<LibraryMediaEntry>& libraryEntries() const { return libraryEntries_; }
  void setLibraryEntries(const std::vector<LibraryMediaEntry>& value) { publish(this, libraryEntries_, value, &LibraryModel::libraryEntriesChanged); }
  const QString& freeDiskSpaceLabel() const { return freeDiskSpaceLabel_; }
  void setFreeDiskSpaceLabel(const QString& value) { publish(this, freeDiskSpaceLabel_, value, &LibraryModel::freeDiskSpaceLabelChanged); }
  bool isDiskSpaceLow() const { return isDiskSpaceLow_; }
  void setIsDiskSpaceLow(bool value) { publish(this, isDiskSpaceLow_, value, &LibraryModel::isDiskSpaceLowChanged); }

  // Reads the free space at once and lists the save folder again; the list
  // arrives later.
  void refreshMediaLibrary();
  // Reads the free space of the save folder's disk.
  void refreshDiskSpaceStatus();

 signals:
  void libraryEntriesChanged();
  void freeDiskSpaceLabelChanged();
  void isDiskSpaceLowChanged();

 private:
  const PreferencesModel& preferences_;
  std::vector<LibraryMediaEntry> libraryEntries_;
  QString freeDiskSpaceLabel_;
  bool isDiskSpaceLow_{false};
  // Declared last so it goes first: no scan is delivered to a part being torn down.
  MediaLibraryScanner scanner_;
};
