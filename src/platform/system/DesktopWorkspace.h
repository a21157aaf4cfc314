#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The desktop's file handling: opening a file with its default application,
// opening a folder, and showing files selected in the file manager.
class DesktopWorkspace {
 public:
  virtual ~DesktopWorkspace() = default;

  // False when no application could be asked to open it.
  virtual bool openFile(const QString& path) = 0;
  virtual bool openFolder(const QString& path) = 0;
  // Asks the file manager to show `paths` selected. Returns at once; `done`
  // runs later on the main thread with false when no file manager took the
  // request, so the caller can fall back to opening the folder.
  virtual void revealFiles(const QStringList& paths, std::function<void(bool revealed)> done) = 0;
};
