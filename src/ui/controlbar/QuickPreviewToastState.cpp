/*
 * Turns a saved file's description from the shell into the card's texts and actions.
 * setDescription parses the map once into describedItem_, which decides the title, the filename
 * and which buttons show. item() prefers the model's latest saved item when its id matches the
 * description; the thumbnail and the file for open and reveal come from it. Without a valid
 * description every text is empty and the file actions do nothing.
 */
#include "ui/controlbar/QuickPreviewToastState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<SavedMediaItem::Kind> kindOf(const QVariant& value) {
  bool isNumber = false;
  // The kind must be an integer equal to one of the four kinds' int values; a string such as
  // "video" or any other number gives no kind.
  const int number = value.toInt(&isNumber);
  if (!isNumber) return std::nullopt;
  for (const auto kind : {SavedMediaItem::Kind::video, SavedMediaItem::Kind::audio, SavedMediaItem::Kind::screenshot,
                          SavedMediaItem::Kind::gif}) {
    if (static_cast<int>(kind) == number) return kind;
  }
  return std::nullopt;
}

std::optional<SavedMediaItem> itemFrom(const QVariantMap& description) {
  const QString url = description.value(u"url"_s).toString();
  const auto kind = kindOf(description.value(u"kind"_s));
  // An item needs both a path and a known kind; a null durationText stays absent rather than
  // becoming an empty text.
  if (url.isEmpty() || !kind) return std::nullopt;
  const QVariant durationText = description.value(u"durationText"_s);
  return SavedMediaItem(url, *kind, std::nullopt,
                        durationText.isNull() ? std::nullopt : std::optional(durationText.toString()));
}

}  // namespace

void QuickPreviewToastState::setDescription(const QVariantMap& description) {
  description_ = description;
  describedItem_ = itemFrom(description);
  emit changed();
}

std::optional<SavedMediaItem> QuickPreviewToastState::item() const {
  if (!describedItem_) return std::nullopt;
  const auto& latest = model() ? model()->session().latestSavedItem() : std::nullopt;
  // Ids are compared as strings. Once the model's latest item is another file, the card falls back
  // to its own parsed item.
  if (latest && latest->id.toString() == description_.value(u"id"_s).toString()) return latest;
  return describedItem_;
}

bool QuickPreviewToastState::isKind(SavedMediaItem::Kind kind) const {
  return describedItem_ && describedItem_->kind == kind;
}

QString QuickPreviewToastState::title() const {
  if (!describedItem_) return {};
  switch (describedItem_->kind) {
    case SavedMediaItem::Kind::video: return ::tr(u"녹화 저장 완료"_s, u"Recording Saved"_s);
    case SavedMediaItem::Kind::audio: return ::tr(u"음성(.m4a) 저장 완료"_s, u"Audio (.m4a) Saved"_s);
    case SavedMediaItem::Kind::screenshot: return ::tr(u"화면 캡처 완료"_s, u"Screenshot Saved"_s);
    case SavedMediaItem::Kind::gif: return ::tr(u"GIF 변환 완료"_s, u"GIF Saved"_s);
  }
  return {};
}

QString QuickPreviewToastState::filename() const { return describedItem_ ? describedItem_->filename() : QString(); }

bool QuickPreviewToastState::hasThumbnail() const { return !thumbnail().isNull(); }

// Comes from item(), so it is the matching latest item's thumbnail when there is one.
QImage QuickPreviewToastState::thumbnail() const {
  const auto shown = item();
  return shown && shown->thumbnail ? *shown->thumbnail : QImage();
}

bool QuickPreviewToastState::isVideo() const { return isKind(SavedMediaItem::Kind::video); }

QString QuickPreviewToastState::openText() const {
  return isVideo() ? ::tr(u"바로 재생"_s, u"Play"_s) : ::tr(u"열기"_s, u"Open"_s);
}

bool QuickPreviewToastState::showsTrim() const { return isVideo() || isKind(SavedMediaItem::Kind::audio); }

QString QuickPreviewToastState::trimText() const { return ::tr(u"컷편집·AI자막"_s, u"Trim & .srt"_s); }

// While the model converts, the GIF button is disabled and reads as converting. Without a model it
// is disabled yet still reads GIF.
bool QuickPreviewToastState::gifEnabled() const { return model() && !model()->session().isConvertingGIF(); }

QString QuickPreviewToastState::gifText() const {
  return model() && model()->session().isConvertingGIF() ? ::tr(u"변환 중…"_s, u"Converting…"_s) : u"GIF"_s;
}

QString QuickPreviewToastState::folderText() const { return ::tr(u"폴더 열기"_s, u"Folder"_s); }
QString QuickPreviewToastState::closeText() const { return ::tr(u"닫기"_s, u"Close"_s); }

// Uses item(), so opening targets the card's own file even after the model's latest item has
// changed.
void QuickPreviewToastState::openFile() {
  const auto shown = item();
  if (model() && shown) model()->openSavedMedia(*shown);
}

void QuickPreviewToastState::openTrimStudio() {
  if (model()) model()->openLibraryWindow();
}

void QuickPreviewToastState::convertToGif() {
  if (model()) model()->convertLatestVideoToGIF();
}

void QuickPreviewToastState::revealFile() {
  const auto shown = item();
  if (model() && shown) model()->revealInFileManager(*shown);
}

void QuickPreviewToastState::dismiss() {
  if (model()) model()->dismissQuickPreview();
}

void QuickPreviewToastState::followModel(AppViewModel& model) {
  // Latest-item changes can switch item() between the model's copy and the described one, so they
  // refresh the card.
  follow(model.session(), {&SessionModel::latestSavedItemChanged, &SessionModel::isConvertingGIFChanged});
}
