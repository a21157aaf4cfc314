#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

// Adds up the application streams of one output, each recorded on a stream
// of its own, in step with the output's monitor, which sets the pace: the
// sound of every block the monitor delivers is taken, frame for frame, from
// the streams. All of them are rendered together by the output, so they
// never drift apart; but the frames of one instant reach us a little before
// or after the monitor's, so each stream is held back by `marginFrames`
// before it counts, and the mix is that much older than the monitor's block.
// A stream that ends is played out to its last frame.
//
// Interleaved stereo float. One thread at a time.
class ApplicationStreamMix {
 public:
  using StreamID = uint64_t;

  explicit ApplicationStreamMix(int marginFrames);

  // Frames of a stream, in order; a hole in what the server sent counts as
  // silence of its length.
  void append(StreamID stream, std::span<const float> interleaved);
  void appendSilence(StreamID stream, int frames);
  // No more frames will come: what waits is still mixed, then it is forgotten.
  void end(StreamID stream);
  void clear();

  // The next frames of every stream that has started, summed into `mix`
  // (which is zeroed first).
  void mixInto(std::span<float> mix);

  int marginFrames() const { return margin_; }
  // Streams that are mixed or waiting to be; for tests.
  size_t streamCount() const { return streams_.size(); }
  // Times a started stream had fewer frames than the monitor.
  int64_t shortfalls() const { return shortfalls_; }

 private:
  struct Stream {
    std::vector<float> samples;  // interleaved, from `read` on
    size_t read = 0;
    bool started = false;
    bool ended = false;

    size_t frames() const { return (samples.size() - read) / 2; }
    void dropFrames(size_t count);
  };

  const int margin_;
  std::map<StreamID, Stream> streams_;
  int64_t shortfalls_ = 0;
};
