/*
 * Generates pictures and a 440 Hz stereo tone in real time on its own thread and submits them to a
 * LiveBroadcast, stamping both from one host-time origin. The constructor builds 30 moving
 * pictures up front. showPlain may be called at any time, since it swaps the picture under a
 * mutex, while flashAt, loseSound and repeatEvery set plain fields the thread reads, so they
 * belong before start(). run sleeps until whichever of picture or sound is due next, then submits
 * it.
 */
#include "LiveFeed.h"

#include "live/LiveBroadcast.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr int sampleRate = 48'000;
// 480 frames at 48 kHz make one block every 10 ms.
constexpr int blockFrames = 480;
constexpr int movingPictures = 30;

PixelBufferRef filled(QSize size, QColor colour) {
  auto picture = std::make_shared<PixelBuffer>(size.width(), size.height());
  const uint32_t bgra = colour.rgb();  // 0xAARRGGBB: B, G, R, A in memory
  auto* pixels = reinterpret_cast<uint32_t*>(picture->data());
  std::fill(pixels, pixels + static_cast<size_t>(size.width()) * size.height(), bgra);
  return picture;
}

PixelBufferRef movingPicture(QSize size, int index) {
  PixelBufferRef picture = filled(size, QColor(32, 32, 48));
  auto* pixels = reinterpret_cast<uint32_t*>(picture->data());
  // The bar is at least 8 pixels wide, and its left edge steps across the picture without ever
  // passing the right edge: at width 640 the bar is 64 wide and picture 29 starts at 29*576/30 =
  // 556.
  const int barWidth = std::max(8, size.width() / 10);
  const int left = index * (size.width() - barWidth) / movingPictures;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = left; x < left + barWidth; ++x) {
      // Texture inside the bar, so each picture differs in detail too.
      const auto level = static_cast<uint32_t>(160 + ((x ^ y) & 63));
      pixels[static_cast<size_t>(y) * size.width() + x] = 0xff000000u | level << 16 | level << 8 | level;
    }
  }
  return picture;
}

}  // namespace

LiveFeed::LiveFeed(LiveBroadcast& live, QSize pictureSize, int fps) : live_(live), fps_(fps) {
  for (int i = 0; i < movingPictures; ++i) moving_.push_back(movingPicture(pictureSize, i));
}

// Joins the thread so it never outlives the feed; destroying a joinable std::thread would
// terminate the program.
LiveFeed::~LiveFeed() { stop(); }

void LiveFeed::start() {
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
}

void LiveFeed::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void LiveFeed::showPlain(QSize size, QColor colour) {
  PixelBufferRef picture = filled(size, colour);
  std::lock_guard lock(plainMutex_);
  plain_ = std::move(picture);
}

void LiveFeed::flashAt(double seconds) {
  flashSeconds_ = seconds;
  // The white picture takes the size of the moving ones; the constructor always makes 30 of them,
  // so front() exists.
  white_ = filled({moving_.front()->width(), moving_.front()->height()}, Qt::white);
}

void LiveFeed::loseSound(double fromSeconds, double seconds) {
  lostFrom_ = fromSeconds;
  lostUntil_ = fromSeconds + seconds;
}

PixelBufferRef LiveFeed::nextPicture() {
  {
    std::lock_guard lock(plainMutex_);
    // Once a plain picture is set it replaces the moving run, with the same shared buffer
    // submitted each time.
    if (plain_) return plain_;
  }
  // pictures_ counts every submitted picture, flashes and repeats included, so the bar keeps
  // sliding after a white stretch.
  return moving_[pictures_ % movingPictures];
}

void LiveFeed::run() {
  using Clock = std::chrono::steady_clock;
  // Times come from frame and block counts added to one origin, not from when the thread woke, so
  // late wake-ups add no drift to the stamps.
  const MediaTime origin = MediaTime::hostTimeNow();
  const Clock::time_point begin = Clock::now();
  std::vector<int16_t> block(blockFrames * 2);
  int64_t blocks = 0;
  int64_t frames = 0;
  while (!stopping_) {
    const double pictureDue = static_cast<double>(frames) / fps_;
    const double soundDue = static_cast<double>(blocks * blockFrames) / sampleRate;
    const double next = std::min(pictureDue, soundDue);
    std::this_thread::sleep_until(begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(next)));
    // On a tie the sound goes first: at 0 both are due, and at 30 fps a picture falls every 33.3
    // ms between 10 ms blocks.
    if (soundDue <= pictureDue) {
      for (int i = 0; i < blockFrames; ++i) {
        const int64_t sample = blocks * blockFrames + i;
        // A flash at 2.5 s turns the tone loud from sample 120000 on.
        const bool loud = flashSeconds_ >= 0 && sample >= flashSeconds_ * sampleRate;
        const auto value =
            static_cast<int16_t>((loud ? 30000 : 2000) * std::sin(2 * M_PI * 440 * sample / sampleRate));
        block[2 * i] = value;
        block[2 * i + 1] = value;
      }
      const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
      // With the defaults of -1 every block passes; a lost block still advances `blocks`, leaving
      // a gap in the times rather than shifting the later blocks.
      if (soundDue < lostFrom_ || soundDue >= lostUntil_) {
        live_.submitInterleavedPCM16({bytes, block.size() * sizeof(int16_t)},
                                     origin + MediaTime(blocks * blockFrames, sampleRate));
      }
      ++blocks;
    } else {
      // A flash at 2.5 s at 30 fps turns pictures white from frame 75 on.
      const bool flash = flashSeconds_ >= 0 && frames >= flashSeconds_ * fps_;
      const PixelBufferRef picture = flash ? white_ : nextPicture();
      const MediaTime due = origin + MediaTime(frames, fps_);
      live_.submitVideoPixelBuffer(picture, due);
      // With count 10, frames 9, 19, 29 and so on are sent again 250 microseconds after their due
      // time.
      if (repeatEvery_ > 0 && frames % repeatEvery_ == repeatEvery_ - 1) {
        live_.submitVideoPixelBuffer(picture, due + MediaTime(250, 1'000'000));
      }
      ++frames;
      ++pictures_;
    }
  }
}
