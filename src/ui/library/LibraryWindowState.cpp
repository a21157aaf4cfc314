/*
 * Backs the library window: its header texts, the file list rows, the inspected entry, and the
 * trim, subtitle and summary cards, which share one feedback line and one card context. When the
 * library's entries change, entriesArrived decides which entry stays shown, hands it to every card
 * through show or update, and then announces entriesChanged and shownChanged. The generic
 * `changed` is fanned out by announceAll to every specific signal and to each card. appeared arms
 * a flag so that the next list received selects its first entry.
 */
#include "ui/library/LibraryWindowState.h"

#include "core/Localization.h"
#include "core/SavedMediaItem.h"
#include "model/AppViewModel.h"
#include "model/library/LibraryModel.h"
#include "model/preferences/PreferencesModel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

// cardContext() dereferences feedback_, and summary_ is given *subtitles_, so both must already be
// constructed when the cards are built. The cards are children of this object and share its
// lifetime.
LibraryWindowState::LibraryWindowState(AppViewModel& model, LibraryJobs jobs, QObject* parent)
    : ModelViewState(parent),
      jobs_(std::move(jobs)),
      feedback_(new LibraryFeedback(this)),
      trim_(new TrimCardState(cardContext(), this)),
      subtitles_(new SubtitleCardState(cardContext(), this)),
      summary_(new SummaryCardState(cardContext(), *subtitles_, this)) {
  // Routes the generic `changed` into every property group and card, so all of them re-read, the
  // language-dependent texts included.
  connect(this, &ModelViewState::changed, this, &LibraryWindowState::announceAll);
  setModel(&model);
}

void LibraryWindowState::followModel(AppViewModel& model) {
  LibraryModel& library = model.library();
  // Entries go to entriesArrived rather than only notifying, so that the shown entry is reconciled
  // with the new list.
  follow(library, {&LibraryModel::libraryEntriesChanged}, &LibraryWindowState::entriesArrived);
  follow(library, {&LibraryModel::freeDiskSpaceLabelChanged, &LibraryModel::isDiskSpaceLowChanged},
         &LibraryWindowState::headerChanged);
  follow(model.preferences(), {&PreferencesModel::saveDirectoryPathChanged}, &LibraryWindowState::headerChanged);
  // Sets the shown entry from the current list at once, without waiting for the first scan signal.
  entriesArrived();
}

void LibraryWindowState::announceAll() {
  emit languageChanged();
  emit headerChanged();
  emit entriesChanged();
  emit trim_->changed();
  emit subtitles_->changed();
  emit summary_->changed();
}

LibraryCardContext LibraryWindowState::cardContext() {
  // The lambdas capture this, and the references point at members of this object; the cards that
  // hold them are its children, so they never outlive it.
  return {*feedback_, jobs_, [this] { refresh(); }, [this](const QString& path) { openPath(path); },
          [this](const QString& path) { revealPath(path); }};
}

QString LibraryWindowState::title() const {
  return ::tr(u"내장 녹화 보관함 · 무손실 컷편집 · AI 자막 스튜디오"_s,
              u"Media Library · 1s Lossless Trim · AI Subtitle Studio"_s);
}

QString LibraryWindowState::folderText() const {
  return ::tr(u"저장 폴더: "_s, u"Folder: "_s) + (model() ? model()->preferences().saveDirectoryPath() : QString());
}

QString LibraryWindowState::freeSpaceText() const {
  return ::tr(u"디스크 여유 공간: "_s, u"Free Disk: "_s) + (model() ? model()->library().freeDiskSpaceLabel() : QString());
}

bool LibraryWindowState::isDiskSpaceLow() const { return model() && model()->library().isDiskSpaceLow(); }

QString LibraryWindowState::refreshText() const { return ::tr(u"새로고침"_s, u"Refresh"_s); }

QString LibraryWindowState::openFolderText() const { return ::tr(u"폴더 열기"_s, u"Open Folder"_s); }

QString LibraryWindowState::listTitle() const {
  // Counts the model's entries, or 0 without a model.
  const QString count = QString::number(model() ? model()->library().libraryEntries().size() : 0);
  return ::tr(u"저장된 파일 ("_s + count + u"개)"_s, u"Saved Files ("_s + count + u")"_s);
}

QVariantList LibraryWindowState::rows() const {
  QVariantList rows;
  if (!model()) return rows;
  for (const LibraryMediaEntry& entry : model()->library().libraryEntries())
    rows.append(QVariantMap{{u"id"_s, entry.id},
                            {u"filename"_s, entry.filename()},
                            {u"sizeText"_s, entry.formattedFileSize()},
                            {u"dateText"_s, entry.formattedDate()},
                            {u"category"_s, rawValue(entry.category)},
                            {u"hasSrt"_s, entry.hasSRTSubtitle},
                            {u"shown"_s, shown_ && shown_->id == entry.id}});
  return rows;
}

QString LibraryWindowState::emptyListText() const {
  return ::tr(u"아직 저장된 녹화·캡처 파일이 없습니다."_s, u"No saved recordings or screenshots yet."_s);
}

QString LibraryWindowState::inspectorHint() const {
  return ::tr(u"왼쪽 목록에서 녹화 파일을 선택해 주세요."_s,
              u"Select a recording on the left to inspect, trim, or generate AI subtitles."_s);
}

QString LibraryWindowState::shownFilename() const { return shown_ ? shown_->filename() : QString(); }

QString LibraryWindowState::shownSizeText() const { return shown_ ? shown_->formattedFileSize() : QString(); }

QString LibraryWindowState::shownDateText() const { return shown_ ? shown_->formattedDate() : QString(); }

bool LibraryWindowState::shownIsMedia() const { return shown_ && shown_->isTrimAndSubtitleCapable(); }

bool LibraryWindowState::shownIsVideo() const {
  return shown_ && shown_->category == LibraryMediaEntry::Category::video;
}

QString LibraryWindowState::openText() const { return ::tr(u"재생 / 열기"_s, u"Open / Play"_s); }

QString LibraryWindowState::revealText() const { return ::tr(u"파일 관리자에서 보기"_s, u"Show in File Manager"_s); }

QString LibraryWindowState::gifText() const { return ::tr(u"GIF 움짤 만들기"_s, u"Convert to GIF"_s); }

// A linear search by id that returns a copy, or nullopt when no model is set or the id is absent.
std::optional<LibraryMediaEntry> LibraryWindowState::listed(const QString& id) const {
  if (!model()) return std::nullopt;
  for (const LibraryMediaEntry& entry : model()->library().libraryEntries())
    if (entry.id == id) return entry;
  return std::nullopt;
}

void LibraryWindowState::selectEntry(const QString& id) {
  // Ids not in the current list are ignored; a valid choice clears the feedback line.
  if (std::optional<LibraryMediaEntry> entry = listed(id)) show(entry, true);
}

void LibraryWindowState::appeared() {
  // The flag makes the next entriesArrived select the first entry, whatever was shown before.
  choosesNewestOnNextList_ = true;
  refresh();
}

void LibraryWindowState::refresh() {
  if (model()) model()->library().refreshMediaLibrary();
}

void LibraryWindowState::entriesArrived() {
  // Gives the reference something to bind to when no model is set.
  const std::vector<LibraryMediaEntry> empty;
  const std::vector<LibraryMediaEntry>& entries = model() ? model()->library().libraryEntries() : empty;
  const std::optional<LibraryMediaEntry> first =
      entries.empty() ? std::nullopt : std::optional<LibraryMediaEntry>(entries.front());
  // The flag is consumed once, so later scans fall back to keeping the shown file.
  if (choosesNewestOnNextList_) {
    choosesNewestOnNextList_ = false;
    show(first, true);
    return;
  }
  // A file that is still listed gets update rather than show, so the cards keep what they loaded
  // and the feedback line stays.
  if (shown_) {
    if (std::optional<LibraryMediaEntry> still = listed(shown_->id)) {
      // The same file scanned again: its badges follow, what was loaded stays.
      shown_ = still;
      trim_->update(*still);
      subtitles_->update(*still);
      summary_->update(*still);
      emit entriesChanged();
      emit shownChanged();
      return;
    }
  }
  // The chosen file is gone (or none was chosen yet): the first one takes
  // its place and is loaded as a whole.
  show(first, false);
}

// Every card receives the same entry before the list and the inspector are notified, so they never
// disagree about which file is shown.
void LibraryWindowState::show(const std::optional<LibraryMediaEntry>& entry, bool clearFeedback) {
  shown_ = entry;
  if (clearFeedback) feedback_->clear();
  trim_->show(entry);
  subtitles_->show(entry);
  summary_->show(entry);
  emit entriesChanged();
  emit shownChanged();
}

void LibraryWindowState::openFolder() {
  if (model()) model()->openSaveFolder();
}

void LibraryWindowState::openShown() {
  if (shown_) openPath(shown_->id);
}

void LibraryWindowState::revealShown() {
  if (shown_) revealPath(shown_->id);
}

void LibraryWindowState::convertShownToGif() {
  // Only video entries are converted; other kinds and a missing model do nothing.
  if (model() && shownIsVideo()) model()->convertArbitraryVideoToGIF(shown_->id);
}

// The model's actions on a saved file open and reveal any path; the kind
// of item plays no part in them.
void LibraryWindowState::openPath(const QString& path) {
  if (model()) model()->openSavedMedia(SavedMediaItem(path, SavedMediaItem::Kind::video, std::nullopt, std::nullopt));
}

void LibraryWindowState::revealPath(const QString& path) {
  if (model())
    model()->revealInFileManager(SavedMediaItem(path, SavedMediaItem::Kind::video, std::nullopt, std::nullopt));
}
