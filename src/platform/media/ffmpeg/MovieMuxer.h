#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// One movie file being written: its streams, its header, the packets of
// several encoder threads interleaved by time, its trailer.
class MovieMuxer {
 public:
  // Null, with the reason in `error`, when FFmpeg lacks the muxer.
  static std::unique_ptr<MovieMuxer> create(const QString& path, const char* formatName, QString& error);
  // Closes the file; without its trailer when finish() did not run.
  ~MovieMuxer();

  MovieMuxer(const MovieMuxer&) = delete;
  MovieMuxer& operator=(const MovieMuxer&) = delete;

  // The index of the new stream, or a negative FFmpeg error.
  int addStream(const AVCodecContext* encoder, uint32_t codecTag);
  // Opens the file and writes the header. With `fragmentSeconds` > 0 the
  // file is written in movie fragments, each readable once on disk;
  // otherwise as a plain file with its index up front.
  int start(double fragmentSeconds);
  // Safe from any thread. Takes the packet's data; its times are in
  // `timeBase`. Returns 0 or an FFmpeg error. After an error of the file (a
  // full disk) the file is closed, a fragmented one cut back to its last
  // whole fragment. A packet the container refuses (its times out of order)
  // leaves the file as it was, open for the packets before it and the
  // trailer. Every write after an error of the file returns that error:
  // whichever encoder's thread tells of it first, the cause is the same.
  int write(AVPacket* packet, int streamIndex, AVRational timeBase);
  // False once the file is closed: finished, or after an error of the file.
  bool isOpen();
  // Writes the trailer and closes the file; later calls do nothing.
  int finish();

 private:
  explicit MovieMuxer(AVFormatContext* format) : format_(format) {}
  void close();
  void cutBackToWholeFragments();

  std::mutex mutex_;
  AVFormatContext* format_;
  bool open_ = false;
  bool fragmented_ = false;
  // Where the last fragment that reached the file whole ends.
  int64_t wholeFragmentsEnd_ = 0;
  // The error that closed the file, if one did.
  int fileError_ = 0;
};
