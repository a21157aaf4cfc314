#include "platform/media/ffmpeg/FilterGraph.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

#include <string>

namespace {

struct InOutDeleter {
  void operator()(AVFilterInOut* list) const { avfilter_inout_free(&list); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;

// An open end of the graph under `name`, put in front of `rest`.
InOutPtr openEnd(const char* name, AVFilterContext* filter, InOutPtr rest) {
  InOutPtr end(avfilter_inout_alloc());
  if (!end) return nullptr;
  end->name = av_strdup(name);
  end->filter_ctx = filter;
  end->pad_idx = 0;
  end->next = rest.release();
  return end;
}

}  // namespace

std::unique_ptr<FilterGraph> FilterGraph::create(const char* description, std::initializer_list<Input> inputs) {
  std::unique_ptr<FilterGraph> result(new FilterGraph);
  AVFilterGraph* graph = result->graph_.get();
  if (!graph) return nullptr;
  InOutPtr sourceEnds;
  for (const Input& input : inputs) {
    const std::string arguments = "video_size=" + std::to_string(input.width) + "x" + std::to_string(input.height) +
                                  ":pix_fmt=" + av_get_pix_fmt_name(input.format) + ":time_base=1/100:pixel_aspect=1/1";
    AVFilterContext* source = nullptr;
    const AVFilter* buffer = avfilter_get_by_name("buffer");
    if (avfilter_graph_create_filter(&source, buffer, input.name, arguments.c_str(), nullptr, graph) < 0) return nullptr;
    result->sources_.push_back(source);
    sourceEnds = openEnd(input.name, source, std::move(sourceEnds));
    if (!sourceEnds) return nullptr;
  }
  const AVFilter* bufferSink = avfilter_get_by_name("buffersink");
  if (avfilter_graph_create_filter(&result->sink_, bufferSink, "out", nullptr, nullptr, graph) < 0) return nullptr;
  InOutPtr sinkEnd = openEnd("out", result->sink_, nullptr);
  if (!sinkEnd) return nullptr;

  // The parser takes the open ends it links and leaves the rest to free.
  AVFilterInOut* sinkEnds = sinkEnd.release();
  AVFilterInOut* sources = sourceEnds.release();
  const int parsed = avfilter_graph_parse_ptr(graph, description, &sinkEnds, &sources, nullptr);
  avfilter_inout_free(&sinkEnds);
  avfilter_inout_free(&sources);
  if (parsed < 0 || avfilter_graph_config(graph, nullptr) < 0) return nullptr;
  return result;
}

int FilterGraph::push(size_t index, AVFrame* frame) {
  // Without PUSH the frames would wait at the source until the output is
  // read: a palettegen graph would keep the whole clip.
  return av_buffersrc_add_frame_flags(sources_.at(index), frame, AV_BUFFERSRC_FLAG_PUSH);
}

int FilterGraph::pull(AVFrame* frame) { return av_buffersink_get_frame(sink_, frame); }
