#pragma once

#include "platform/media/ffmpeg/FfmpegSupport.h"

extern "C" {
#include <libavfilter/avfilter.h>
}

#include <initializer_list>
#include <memory>
#include <vector>

struct FilterGraphDeleter {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};

// A libavfilter graph of video filters given as text, for example
// "[in][palette]paletteuse[out]": each named input is a buffer source fed
// with frames, "out" is the one output.
class FilterGraph {
 public:
  struct Input {
    const char* name;
    int width;
    int height;
    AVPixelFormat format;
  };

  // Null when the description or an input is refused. Every input has the
  // time base 1/100 s and square pixels.
  static std::unique_ptr<FilterGraph> create(const char* description, std::initializer_list<Input> inputs);

  // Hands a frame to the input at `index`, in the order given to create(),
  // and runs the filters on it at once, so that the graph holds no more
  // frames than its filters keep; a null frame ends that input. Takes over
  // the frame's picture and leaves `frame` empty. An FFmpeg error code or 0.
  int push(size_t index, AVFrame* frame);
  // 0 with the next output frame in `frame`, AVERROR(EAGAIN) while the graph
  // needs more input, AVERROR_EOF after the last one.
  int pull(AVFrame* frame);

 private:
  std::unique_ptr<AVFilterGraph, FilterGraphDeleter> graph_{avfilter_graph_alloc()};
  std::vector<AVFilterContext*> sources_;
  AVFilterContext* sink_ = nullptr;
};
