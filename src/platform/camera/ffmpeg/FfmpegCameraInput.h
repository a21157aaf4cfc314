#pragma once

#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <QImage>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SwsContext;

// One opened FFmpeg input device (V4L2, lavfi) whose video is decoded and
// converted to opaque BGRA pictures.
class FfmpegCameraInput {
 public:
  struct Source {
    std::string format;  // the libavdevice input, e.g. "video4linux2"
    std::string url;
    std::vector<std::pair<std::string, std::string>> options;
    // A device read without blocking can be stopped at any time, even when
    // it has stopped sending pictures.
    bool nonBlocking = false;
  };
  enum class Read { picture, later, ended };

  // None when the input cannot be opened or carries no decodable video.
  static std::unique_ptr<FfmpegCameraInput> open(const Source& source);
  ~FfmpegCameraInput();

  FfmpegCameraInput(const FfmpegCameraInput&) = delete;
  FfmpegCameraInput& operator=(const FfmpegCameraInput&) = delete;

  // The next picture; `later` when a non-blocking device has none yet;
  // `ended` when the device is gone or failed.
  Read read(QImage& picture);

 private:
  FfmpegCameraInput() = default;
  bool convert(QImage& picture);

  AVFormatContext* format_ = nullptr;
  int stream_ = -1;
  CodecContextPtr decoder_;
  PacketPtr packet_;
  FramePtr frame_;
  SwsContext* scaler_ = nullptr;
};
