#pragma once

#include "AnimatedWindow.h"
#include "BeepPlayer.h"
#include "RecordedMovie.h"

#include <QImage>

#include <chrono>
#include <limits>
#include <optional>

// Measures how far a recording's picture and sound lie apart: the recorded
// window turns white just after a beep reaches the sound server, and the
// file shows where each of them landed.

// The engine records 30 pictures a second unless told otherwise.
inline constexpr double frameSeconds = 1.0 / 30;
// How far apart the recorder may put a flash and its beep, beyond what the
// test staged.
inline constexpr double flashBeepTolerance = 2 * frameSeconds;

// Beeps and turns the window white once the sound server has taken the
// beep's first sample, and `after` that. How long after that moment the
// window turned white, in seconds: the test's own share of the offset in the
// file, which a loaded machine may stretch; none when the beep failed or its
// moment is unknown.
std::optional<double> flashWithBeep(AnimatedWindow& window, BeepPlayer& player,
                                    std::chrono::milliseconds after = {});

// A picture of the white window.
bool isFlash(const QImage& picture);

struct FlashAndBeepInFile {
  double flash = -1;  // seconds; negative when none was found
  double beep = -1;
  // The picture before the flash: the window turned white after it was
  // taken, up to a frame before the flash shows.
  double beforeFlash = -1;
  double offset() const { return flash - beep; }  // picture less sound
  // The recorder's share of it: less what flashWithBeep staged.
  double recorderOffset(double staged) const { return offset() - staged; }
};
// The first flash and the first beep at or after `from` seconds and before
// `until`: bounds that keep a pair apart from the next white or beep, so that
// one the file lacks shows as missing rather than paired with another.
FlashAndBeepInFile findFlashAndBeep(const RecordedMovie& movie, double from = std::numeric_limits<double>::lowest(),
                                    double until = std::numeric_limits<double>::max());
// How far picture and sound moved apart at least from one flash and beep to
// a later one, each staged as given, in seconds: the offsets taken as the
// pictures show them differ by up to a frame for where the flash fell
// between two captures.
double leastDrift(const FlashAndBeepInFile& earlier, double earlierStaged, const FlashAndBeepInFile& later,
                  double laterStaged);
