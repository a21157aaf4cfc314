/*
 * Computes launch defaults from the values it is given: a centred first capture rectangle and the
 * folder recordings are saved to.
 */
#include "model/ModelDefaults.h"

#include "core/ScreenCoordConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace ModelDefaults {

QRectF captureArea(const std::optional<QRectF>& mainVisibleFrame) {
  const QRectF frame = mainVisibleFrame.value_or(QRectF(0, 0, 1440, 900));
  const double scaledWidth = frame.width() * 0.72;
  const double scaledHeight = frame.height() * 0.72;
  // For the fallback frame of 1440 × 900, 72 % gives 1036.8 × 648. Both lie within the bounds, so
  // the rectangle starts at x 201.6 and y 126 before rounding.
  const double width = scaledWidth >= 640 ? std::min(scaledWidth, 1280.0) : 640;
  const double height = scaledHeight >= 420 ? std::min(scaledHeight, 720.0) : 420;
  const double x = frame.left() + (frame.width() - width) * 0.5;
  const double y = frame.top() + (frame.height() - height) * 0.5;
  return ScreenCoordConverter::roundedAtLowerLeft(QRectF(x, y, width, height));
}

QString saveFolder(const std::optional<QString>& storedPath) {
  if (storedPath && QDir::isAbsolutePath(*storedPath)) return QDir::cleanPath(*storedPath);
  QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  // When Qt reports no videos location, a "Movies" folder in the home directory is used.
  if (movies.isEmpty()) movies = QDir::home().filePath(QStringLiteral("Movies"));
  const QString existing = QDir(movies).filePath(QStringLiteral("Mac Solvane"));
  // The first name is used only if it already exists as a directory. The second is returned
  // without being created here.
  if (QFileInfo(existing).isDir()) return existing;
  return QDir(movies).filePath(QStringLiteral("Solvane"));
}

}  // namespace ModelDefaults
