#pragma once

#include "library/LibraryMediaEntry.h"
#include "model/library/LibraryJobs.h"
#include "ui/library/LibraryFeedback.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What every card of the library's inspector is given by the window.
struct LibraryCardContext {
  LibraryFeedback& feedback;
  // The only way to the trimmer and the AI jobs.
  const LibraryJobs& jobs;
  // Rescans the save folder (the model's library refresh).
  std::function<void()> refreshLibrary;
  std::function<void(const QString& path)> openFile;
  std::function<void(const QString& path)> revealFile;
};

// The common part of the inspector's cards: the entry the card shows. The
// window hands a card each entry it comes to show (`show`, which loads what
// the card shows of it) and newer scans of the same file (`update`, which
// keeps what was loaded). A card's jobs belong to the window, not to an
// entry: they go on when another entry is shown, but what they made of
// their own entry is never shown for another. Main thread only.
class LibraryCardState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit LibraryCardState(LibraryCardContext context, QObject* parent = nullptr);

  void show(const std::optional<LibraryMediaEntry>& entry);
  void update(const LibraryMediaEntry& entry);

 signals:
  void changed();

 protected:
  // Called after `entry()` became another entry (or none).
  virtual void load() = 0;

  const std::optional<LibraryMediaEntry>& entry() const { return entry_; }
  // Whether the entry shown now is the file at `path`.
  bool shows(const QString& path) const { return entry_ && entry_->id == path; }
  LibraryCardContext& context() { return context_; }
  const LibraryJobs& jobs() const { return context_.jobs; }

 private:
  LibraryCardContext context_;
  std::optional<LibraryMediaEntry> entry_;
};
