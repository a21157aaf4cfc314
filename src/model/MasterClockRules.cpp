/*
 * Pure helpers for the master clock that read only their arguments. formattedDuration turns a
 * count of seconds into clock text. followedWindow compares a picked window with its current
 * listing and returns the updated candidate only when the frame really changed and is large
 * enough.
 */
#include "model/MasterClockRules.h"

#include <cmath>

namespace MasterClockRules {

namespace {

constexpr double smallestFollowedSide = 60;
constexpr double frameTolerance = 0.5;

bool movedNoticeably(const QRectF& from, const QRectF& to) {
  // Any one edge or side shifting by more than 0.5 counts as a move; 0.5 exactly does not.
  return std::abs(from.x() - to.x()) > frameTolerance || std::abs(from.y() - to.y()) > frameTolerance ||
         std::abs(from.width() - to.width()) > frameTolerance || std::abs(from.height() - to.height()) > frameTolerance;
}

}  // namespace

QString formattedDuration(int seconds) {
  // For 3725 s, hours are 1, minutes 2 and seconds 5, which reads "01:02:05"; 754 s reads "12:34".
  const int hours = seconds / 3600;
  const int minutes = seconds % 3600 / 60;
  const int rest = seconds % 60;
  if (hours > 0) return QString::asprintf("%02d:%02d:%02d", hours, minutes, rest);
  return QString::asprintf("%02d:%02d", minutes, rest);
}

std::optional<WindowCandidate> followedWindow(const WindowCandidate& picked, const WindowInfo& listed) {
  if (listed.frame.width() < smallestFollowedSide || listed.frame.height() < smallestFollowedSide) return std::nullopt;
  if (!movedNoticeably(picked.frame, listed.frame)) return std::nullopt;
  WindowCandidate moved = picked;
  // An empty listed title keeps the picked window's old title.
  if (!listed.title.isEmpty()) moved.windowTitle = listed.title;
  moved.frame = listed.frame;
  return moved;
}

}  // namespace MasterClockRules
