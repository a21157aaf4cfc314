/*
 * Builds a preview item for a saved file and stamps it with a fresh random id and the current
 * local time, so any two constructed items differ under the defaulted equality.
 */
#include "core/SavedMediaItem.h"

#include <QFileInfo>

SavedMediaItem::SavedMediaItem(QString url, Kind kind, std::optional<QImage> thumbnail,
                               std::optional<QString> durationText)
    : id(QUuid::createUuid()),
      url(std::move(url)),
      kind(kind),
      thumbnail(std::move(thumbnail)),
      durationText(std::move(durationText)),
      createdAt(QDateTime::currentDateTime()) {}

QString SavedMediaItem::filename() const { return QFileInfo(url).fileName(); }
