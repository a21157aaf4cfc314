#pragma once

#include "AnimatedWindow.h"
#include "BeepPlayer.h"
#include "RecordedMovie.h"

#include <QImage>

#include <limits>
#include <optional>

// Measures how far a recording's picture and sound lie apart: the recorded
// window turns white at the instant a beep reaches the sound server, and the
// file shows where each of them landed.

// The engine records 30 pictures a second unless told otherwise.
inline constexpr double frameSeconds = 1.0 / 30;
// How far apart a flash and its beep may lie in the file.
inline constexpr double flashBeepTolerance = 2 * frameSeconds;

// Beeps and turns the window white at that instant. How far apart the test
// itself put the two (its sleep and the X round trip), in seconds, to tell
// the recorder's share of the offset; none when the beep failed.
std::optional<double> flashWithBeep(AnimatedWindow& window, BeepPlayer& player);

// A picture of the white window.
bool isFlash(const QImage& picture);

struct FlashAndBeepInFile {
  double flash = -1;  // seconds; negative when none was found
  double beep = -1;
  // The picture before the flash: the window turned white after it was
  // taken, up to a frame before the flash shows.
  double beforeFlash = -1;
  double offset() const { return flash - beep; }  // picture less sound
};
// The first flash and the first beep at or after `from` seconds.
FlashAndBeepInFile findFlashAndBeep(const RecordedMovie& movie, double from = std::numeric_limits<double>::lowest());
// How far picture and sound moved apart at least from one flash and beep to
// a later one, in seconds: the offsets taken as the pictures show them
// differ by up to a frame for where the flash fell between two captures.
double leastDrift(const FlashAndBeepInFile& earlier, const FlashAndBeepInFile& later);
