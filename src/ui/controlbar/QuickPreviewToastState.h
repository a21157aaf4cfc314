#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/SavedMediaItem.h"
#include "ui/ModelViewState.h"

// What the quick-preview card shows of one saved file and of the model: the
// title, picture and buttons for the file's kind, the GIF conversion under
// way, the texts in the current language; and the model operations its
// controls call.
//
// The card is given the file as the shell describes it (keys "id", "url",
// "kind" as the int of SavedMediaItem::Kind, "durationText") and acts on
// that file, not on whatever the model's latest item is by the time of a
// click: the model may already have cleared or replaced it, and the card
// must open the file it names. While the model's latest item is the card's
// own (same id), that item is used as it is, with its thumbnail: a QImage
// inside the description does not survive QML's JavaScript values.
class QuickPreviewToastState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantMap item READ description WRITE setDescription NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString filename READ filename NOTIFY changed)
  Q_PROPERTY(bool hasThumbnail READ hasThumbnail NOTIFY changed)
  Q_PROPERTY(QImage thumbnail READ thumbnail NOTIFY changed)
  Q_PROPERTY(bool showsPlayCircle READ isVideo NOTIFY changed)
  Q_PROPERTY(QString openText READ openText NOTIFY changed)
  Q_PROPERTY(bool showsTrim READ showsTrim NOTIFY changed)
  Q_PROPERTY(QString trimText READ trimText NOTIFY changed)
  Q_PROPERTY(bool showsGif READ isVideo NOTIFY changed)
  Q_PROPERTY(bool gifEnabled READ gifEnabled NOTIFY changed)
  Q_PROPERTY(QString gifText READ gifText NOTIFY changed)
  Q_PROPERTY(QString folderText READ folderText NOTIFY changed)
  // The close button shows only a symbol; this is its accessible name.
  Q_PROPERTY(QString closeText READ closeText NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  QVariantMap description() const { return description_; }
  // A description without a path or with an unknown kind shows an empty
  // card whose controls do nothing.
  void setDescription(const QVariantMap& description);

  QString title() const;
  QString filename() const;
  // Without one the placeholder shows alone.
  bool hasThumbnail() const;
  QImage thumbnail() const;
  bool isVideo() const;
  QString openText() const;
  bool showsTrim() const;
  QString trimText() const;
  bool gifEnabled() const;
  QString gifText() const;
  QString folderText() const;
  QString closeText() const;

  Q_INVOKABLE void openFile();
  Q_INVOKABLE void openTrimStudio();
  Q_INVOKABLE void convertToGif();
  Q_INVOKABLE void revealFile();
  Q_INVOKABLE void dismiss();

 private:
  void followModel(AppViewModel& model) override;
  std::optional<SavedMediaItem> item() const;
  bool isKind(SavedMediaItem::Kind kind) const;

  QVariantMap description_;
  std::optional<SavedMediaItem> describedItem_;
};
