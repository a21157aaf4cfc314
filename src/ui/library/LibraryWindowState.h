#pragma once

#include "library/LibraryMediaEntry.h"
#include "ui/ModelViewState.h"
#include "ui/library/LibraryFeedback.h"
#include "model/library/LibraryJobs.h"
#include "ui/library/SubtitleCardState.h"
#include "ui/library/SummaryCardState.h"
#include "ui/library/TrimCardState.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the library window shows of the model and keeps of its own: the
// header (save folder, free space), the list of saved media, the entry
// shown in the inspector, the file card's actions, the feedback line and
// the trim, subtitle and summary cards. Made once with the window and kept
// with it, so its state survives closing. The entry shown is always loaded
// as a whole: when the chosen file vanishes from the list, the first one is
// chosen and loaded, never shown with what was loaded for another. Main
// thread only; reads the model's library, save folder, free space and
// language, nothing else.
class LibraryWindowState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the shell with the library window")
  Q_PROPERTY(QString title READ title NOTIFY languageChanged)
  Q_PROPERTY(QString folderText READ folderText NOTIFY headerChanged)
  Q_PROPERTY(QString freeSpaceText READ freeSpaceText NOTIFY headerChanged)
  Q_PROPERTY(bool isDiskSpaceLow READ isDiskSpaceLow NOTIFY headerChanged)
  Q_PROPERTY(QString refreshText READ refreshText NOTIFY languageChanged)
  Q_PROPERTY(QString openFolderText READ openFolderText NOTIFY languageChanged)
  Q_PROPERTY(QString listTitle READ listTitle NOTIFY entriesChanged)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY entriesChanged)
  Q_PROPERTY(QString emptyListText READ emptyListText NOTIFY languageChanged)
  Q_PROPERTY(QString inspectorHint READ inspectorHint NOTIFY languageChanged)
  Q_PROPERTY(QString shownId READ shownId NOTIFY shownChanged)
  Q_PROPERTY(bool hasShown READ hasShown NOTIFY shownChanged)
  Q_PROPERTY(QString shownFilename READ shownFilename NOTIFY shownChanged)
  Q_PROPERTY(QString shownSizeText READ shownSizeText NOTIFY shownChanged)
  Q_PROPERTY(QString shownDateText READ shownDateText NOTIFY shownChanged)
  Q_PROPERTY(bool shownIsMedia READ shownIsMedia NOTIFY shownChanged)
  Q_PROPERTY(bool shownIsVideo READ shownIsVideo NOTIFY shownChanged)
  Q_PROPERTY(QString openText READ openText NOTIFY languageChanged)
  Q_PROPERTY(QString revealText READ revealText NOTIFY languageChanged)
  Q_PROPERTY(QString gifText READ gifText NOTIFY languageChanged)
  Q_PROPERTY(LibraryFeedback* feedback READ feedback CONSTANT)
  Q_PROPERTY(TrimCardState* trim READ trim CONSTANT)
  Q_PROPERTY(SubtitleCardState* subtitles READ subtitles CONSTANT)
  Q_PROPERTY(SummaryCardState* summary READ summary CONSTANT)

 public:
  // The cards run their jobs with `jobs`.
  LibraryWindowState(AppViewModel& model, LibraryJobs jobs, QObject* parent = nullptr);

  QString title() const;
  QString folderText() const;
  QString freeSpaceText() const;
  bool isDiskSpaceLow() const;
  QString refreshText() const;
  QString openFolderText() const;
  QString listTitle() const;
  // One map per entry, in list order: id, filename, sizeText, dateText,
  // category (its raw value), hasSrt, shown.
  QVariantList rows() const;
  QString emptyListText() const;
  QString inspectorHint() const;
  QString shownId() const { return shown_ ? shown_->id : QString(); }
  bool hasShown() const { return shown_.has_value(); }
  QString shownFilename() const;
  QString shownSizeText() const;
  QString shownDateText() const;
  bool shownIsMedia() const;
  bool shownIsVideo() const;
  QString openText() const;
  QString revealText() const;
  QString gifText() const;
  LibraryFeedback* feedback() const { return feedback_; }
  TrimCardState* trim() const { return trim_; }
  SubtitleCardState* subtitles() const { return subtitles_; }
  SummaryCardState* summary() const { return summary_; }

  // A click on the row of the file at `id`.
  Q_INVOKABLE void selectEntry(const QString& id);
  // The window came on screen: the list is scanned again and its newest
  // file chosen once the scan is in.
  Q_INVOKABLE void appeared();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void openFolder();
  Q_INVOKABLE void openShown();
  Q_INVOKABLE void revealShown();
  Q_INVOKABLE void convertShownToGif();

 signals:
  void languageChanged();
  void headerChanged();
  void entriesChanged();
  void shownChanged();

 protected:
  void followModel(AppViewModel& model) override;

 private:
  // Every text is rebuilt, in the new language or of another model; the
  // choice and the jobs stay.
  void announceAll();
  LibraryCardContext cardContext();
  void entriesArrived();
  void show(const std::optional<LibraryMediaEntry>& entry, bool clearFeedback);
  std::optional<LibraryMediaEntry> listed(const QString& id) const;
  void openPath(const QString& path);
  void revealPath(const QString& path);

  const LibraryJobs jobs_;
  LibraryFeedback* feedback_;
  TrimCardState* trim_;
  SubtitleCardState* subtitles_;
  SummaryCardState* summary_;
  std::optional<LibraryMediaEntry> shown_;
  bool choosesNewestOnNextList_ = false;
};
