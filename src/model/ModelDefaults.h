#pragma once

#include <QRectF>
#include <QString>

#include <optional>

// Defaults the model computes at launch.
namespace ModelDefaults {

// The first capture area: 72 % of the main screen's visible frame, at least
// 640 × 420 and at most 1280 × 720, centred in it and rounded to whole
// points at its lower-left corner. Without a screen, a 1440 × 900 frame at
// the origin.
QRectF captureArea(const std::optional<QRectF>& mainVisibleFrame);

// The folder recordings go to: the stored path when it is an absolute one,
// else "Mac Solvane" in the user's videos folder when that exists, else
// "Solvane" there. A relative or empty stored path would put recordings
// wherever the program was started from, so it counts as not set.
QString saveFolder(const std::optional<QString>& storedPath);

}  // namespace ModelDefaults
