#pragma once

#include <QString>

// Makes a finished MP4 / QuickTime file, its index at the end, play for at
// most `seconds`: each track's edit list, and the track and movie lengths,
// end there. The muxer ends them with the last sample it got, but a copy cut
// out of a movie with B-frames must keep the reference frames that the last
// pictures before the cut lean on, though they show after it; the edit list
// keeps them hidden. Changes values in place, never the size of a box; a
// track without an edit list is left alone. Returns 0 or an FFmpeg error.
int endMovieEditListsAt(const QString& path, double seconds);
