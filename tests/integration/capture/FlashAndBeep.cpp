#include "FlashAndBeep.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

void sleepUntil(MediaTime moment) {
  const MediaTime left = moment - MediaTime::hostTimeNow();
  if (left > MediaTime::zero())
    std::this_thread::sleep_for(std::chrono::nanoseconds(left.convertedTo(1'000'000'000).value()));
}

}  // namespace

std::optional<double> flashWithBeep(AnimatedWindow& window, BeepPlayer& player) {
  const std::optional<MediaTime> heard = player.beep();
  if (!heard) return std::nullopt;
  sleepUntil(*heard);
  const MediaTime shown = window.turnWhite();
  return (shown - *heard).seconds();
}

bool isFlash(const QImage& picture) { return meanBrightness(picture, picture.rect()) > 128; }

FlashAndBeepInFile findFlashAndBeep(const RecordedMovie& movie, double from) {
  FlashAndBeepInFile found;
  for (size_t i = 0; i < movie.pictures.size(); ++i) {
    const RecordedMovie::Picture& picture = movie.pictures[i];
    if (picture.time >= from && isFlash(picture.image)) {
      found.flash = picture.time;
      found.beforeFlash = i > 0 ? movie.pictures[i - 1].time : picture.time;
      break;
    }
  }
  found.beep = movie.firstSoundAbove(static_cast<float>(BeepPlayer::amplitude / 2), from);
  return found;
}

double leastDrift(const FlashAndBeepInFile& earlier, const FlashAndBeepInFile& later) {
  // Each true offset lies between the one of the picture before the flash
  // and the one of the flash itself.
  const double earliestBefore = earlier.beforeFlash - earlier.beep;
  const double latestBefore = earlier.offset();
  const double earliestAfter = later.beforeFlash - later.beep;
  const double latestAfter = later.offset();
  return std::max({0.0, earliestAfter - latestBefore, earliestBefore - latestAfter});
}
