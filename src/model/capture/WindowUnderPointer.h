#pragma once

#include "core/WindowCandidate.h"
#include "platform/display/ScreenContent.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// Windows smaller than this are not offered for recording: too small to be
// a document or a video, and mostly tool tips and splash leftovers.
inline constexpr double minimumPickableWidth = 120;
inline constexpr double minimumPickableHeight = 90;

// The window a click at `rootPoint` (root coordinates) would pick: the
// front-most on-screen normal window of another program of at least the
// minimum size whose frame holds the point. Ours are recognised by our
// process id and by the registry of our windows, as some of them carry no
// process id.
std::optional<WindowCandidate> pickableWindowAt(const std::vector<WindowInfo>& frontMostFirst, const QPointF& rootPoint,
                                                int32_t ownPID, const std::set<uint32_t>& ownWindows);
