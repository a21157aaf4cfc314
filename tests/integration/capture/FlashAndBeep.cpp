/*
 * Stages a beep followed by a window flash, and finds the pair again in a recorded movie to
 * measure how far picture and sound drifted apart. flashWithBeep returns the staged part of the
 * gap, findFlashAndBeep reads the flash and beep times from the file, and leastDrift compares two
 * such pairs.
 */
#include "FlashAndBeep.h"

#include <algorithm>
#include <thread>

std::optional<double> flashWithBeep(AnimatedWindow& window, BeepPlayer& player, std::chrono::milliseconds after) {
  // Blocks until the server has read the first sample, so timing starts at that moment.
  const std::optional<MediaTime> taken = player.beep();
  if (!taken) return std::nullopt;
  std::this_thread::sleep_for(after);
  const MediaTime shown = window.turnWhite();
  // Includes the sleep as well as however long turnWhite took.
  return (shown - *taken).seconds();
}

bool isFlash(const QImage& picture) { return meanBrightness(picture, picture.rect()) > 128; }

FlashAndBeepInFile findFlashAndBeep(const RecordedMovie& movie, double from, double until) {
  FlashAndBeepInFile found;
  // Stops at the first picture at or past `until`.
  for (size_t i = 0; i < movie.pictures.size() && movie.pictures[i].time < until; ++i) {
    const RecordedMovie::Picture& picture = movie.pictures[i];
    if (picture.time >= from && isFlash(picture.image)) {
      found.flash = picture.time;
      // For the first picture, beforeFlash falls back to the flash itself.
      found.beforeFlash = i > 0 ? movie.pictures[i - 1].time : picture.time;
      break;
    }
  }
  // The threshold is half the beep's amplitude, 0.25.
  const double beep = movie.firstSoundAbove(static_cast<float>(BeepPlayer::amplitude / 2), from);
  if (beep < until) found.beep = beep;
  return found;
}

double leastDrift(const FlashAndBeepInFile& earlier, double earlierStaged, const FlashAndBeepInFile& later,
                  double laterStaged) {
  // Each true offset lies between the one of the picture before the flash
  // and the one of the flash itself, less what the test staged.
  const double earliestBefore = earlier.beforeFlash - earlier.beep - earlierStaged;
  const double latestBefore = earlier.recorderOffset(earlierStaged);
  const double earliestAfter = later.beforeFlash - later.beep - laterStaged;
  const double latestAfter = later.recorderOffset(laterStaged);
  // With offset ranges of [0.00, 0.03] earlier and [0.05, 0.08] later, this gives 0.05 - 0.03 =
  // 0.02; ranges that overlap give 0.
  return std::max({0.0, earliestAfter - latestBefore, earliestBefore - latestAfter});
}
