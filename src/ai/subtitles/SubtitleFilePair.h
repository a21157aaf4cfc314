#pragma once

#include "core/AppError.h"

#include <QString>

#include <optional>

// The .srt and the .txt beside a recording belong together: both are written
// aside first, and the old pair is replaced only once both are complete. A
// failure at any step leaves the old pair (or no pair) as it was.
namespace SubtitleFilePair {

struct Document {
  QString path;
  QString text;  // written as UTF-8 without a byte-order mark
};

std::optional<AppError> write(const Document& subtitles, const Document& transcript);

// Beside the file, same base name, its last extension replaced.
QString pathBeside(const QString& mediaPath, const QString& extension);

}  // namespace SubtitleFilePair
