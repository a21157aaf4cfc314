#pragma once

#include <QString>

#include <atomic>

// Rewrites a finished movie, packet for packet, as a plain file with its index
// up front: a fragmented recording becomes one that every player and editor
// can seek in. The copy goes to a hidden sibling which then replaces the
// original in one rename, so a complete file stays at `path` at every moment,
// also when this fails or the process dies halfway. Gives up with
// AVERROR_EXIT once `stop` turns true. Returns 0 or an FFmpeg error.
int remuxMovieInPlace(const QString& path, const char* formatName, const std::atomic<bool>& stop);
