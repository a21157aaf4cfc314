#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>

// The last saved file, shown by the quick preview. Two items made for the same
// file are different items: each gets its own id and creation time.
struct SavedMediaItem {
  enum class Kind { video, audio, screenshot, gif };

  SavedMediaItem(QString url, Kind kind, std::optional<QImage> thumbnail, std::optional<QString> durationText);

  QUuid id;
  QString url;  // the saved file's path
  Kind kind;
  std::optional<QImage> thumbnail;
  std::optional<QString> durationText;
  QDateTime createdAt;

  QString filename() const;

  bool operator==(const SavedMediaItem&) const = default;
};
