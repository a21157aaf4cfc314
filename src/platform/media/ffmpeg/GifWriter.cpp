/*
 * Writes a looping GIF in two passes over the frames. The first pass runs every picture through
 * palettegen to make one palette for the whole clip. The second runs each picture again through
 * paletteuse with that palette, then through the GIF encoder and the muxer. Indexes for which
 * frameAt gives nothing are skipped in both passes. If anything fails, the file is deleted.
 */
#include "platform/media/GifWriter.h"

#include "platform/media/ffmpeg/FfmpegSupport.h"
#include "platform/media/ffmpeg/FilterGraph.h"

#include <QFile>
#include <QSize>

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>

namespace {

// GIF counts frame delays in hundredths of a second.
constexpr AVRational gifTimeBase{1, 100};

// avio_closep sets pb to null, so a file that finish() has already closed is not closed twice
// here.
struct OutputFileDeleter {
  void operator()(AVFormatContext* file) const {
    avio_closep(&file->pb);
    avformat_free_context(file);
  }
};
using OutputFilePtr = std::unique_ptr<AVFormatContext, OutputFileDeleter>;

OutputFilePtr createFile(const QString& path) {
  AVFormatContext* allocated = nullptr;
  // No file name is given to the muxer; the file is opened separately by avio_open.
  if (avformat_alloc_output_context2(&allocated, nullptr, "gif", nullptr) < 0) return nullptr;
  OutputFilePtr file(allocated);
  if (avio_open(&file->pb, QFile::encodeName(path).constData(), AVIO_FLAG_WRITE) < 0) return nullptr;
  return file;
}

FramePtr frameOf(const QImage& picture, int64_t pts) {
  // The conversion gives every source picture the same 4-byte-per-pixel layout, whatever its
  // format.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  FramePtr frame(av_frame_alloc());
  frame->width = argb.width();
  frame->height = argb.height();
  frame->format = AV_PIX_FMT_RGB32;  // QImage's ARGB32 in memory
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
  // av_frame_get_buffer may choose a different row stride than QImage, so the picture is copied
  // row by row, width × 4 bytes per row.
  av_image_copy_plane(frame->data[0], frame->linesize[0], argb.constBits(), static_cast<int>(argb.bytesPerLine()),
                      argb.width() * 4, argb.height());
  frame->pts = pts;
  return frame;
}

FilterGraph::Input pictureInput(const char* name, QSize size) {
  return {name, size.width(), size.height(), AV_PIX_FMT_RGB32};
}

// The clip's colours as palettegen's 16×16 picture, and the size of the
// clip's pictures.
struct Palette {
  FramePtr colours;
  QSize pictureSize;
};

// The first picture found fixes the size for the palette graph and for the whole GIF. Each frame's
// pts is its index.
std::optional<Palette> makePalette(int64_t frameCount, const GifWriter::FrameSource& frameAt) {
  std::unique_ptr<FilterGraph> graph;
  QSize size;
  for (int64_t index = 0; index < frameCount; ++index) {
    const std::optional<QImage> picture = frameAt(index);
    if (!picture) continue;
    if (!graph) {
      size = picture->size();
      graph = FilterGraph::create("[in]palettegen[out]", {pictureInput("in", size)});
      if (!graph) return std::nullopt;
    }
    FramePtr frame = frameOf(*picture, index);
    // push takes the picture, and the FramePtr still frees the empty AVFrame.
    if (!frame || graph->push(0, frame.get()) < 0) return std::nullopt;
  }
  // With no picture at all there is no graph and no palette. Ending the input makes palettegen
  // emit its result.
  if (!graph || graph->push(0, nullptr) < 0) return std::nullopt;
  FramePtr colours(av_frame_alloc());
  // A single pull must yield the palette; EAGAIN here counts as failure.
  if (graph->pull(colours.get()) < 0) return std::nullopt;
  colours->pts = 0;  // in force from the first frame on
  return Palette{std::move(colours), size};
}

// The GIF stream of an open file: paletteuse maps each picture to the clip's
// palette, the GIF encoder compresses it, the muxer writes it.
class GifStream {
 public:
  GifStream(AVFormatContext* file, int delay) : file_(file), delay_(delay) {}

  // The encoder must be open before its parameters go to the stream, and the stream must exist
  // before the header. The palette goes into input 1 and that input is ended at once, so
  // paletteuse keeps it for every picture.
  bool begin(Palette palette) {
    const QSize size = palette.pictureSize;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec) return false;
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) return false;
    encoder_->width = size.width();
    encoder_->height = size.height();
    // PAL8 is the indexed format paletteuse produces.
    encoder_->pix_fmt = AV_PIX_FMT_PAL8;
    encoder_->time_base = gifTimeBase;
    if (avcodec_open2(encoder_.get(), codec, nullptr) < 0) return false;

    stream_ = avformat_new_stream(file_, nullptr);
    if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, encoder_.get()) < 0) return false;
    stream_->time_base = gifTimeBase;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "loop", "0", 0);  // repeat for ever
    const int header = avformat_write_header(file_, &options);
    av_dict_free(&options);
    if (header < 0) return false;

    graph_ = FilterGraph::create("[in][palette]paletteuse[out]",
                                 {pictureInput("in", size), pictureInput("palette", QSize(16, 16))});
    return graph_ && graph_->push(1, palette.colours.get()) >= 0 && graph_->push(1, nullptr) >= 0;
  }

  bool add(const QImage& picture) {
    // Every frame is shown for the same time, also after a left-out one.
    FramePtr frame = frameOf(picture, written_ * delay_);
    ++written_;
    return frame && graph_->push(0, frame.get()) >= 0 && drain();
  }

  bool finish() {
    // Order matters: end the input, map the last frames, flush the encoder, then write the
    // trailer. The explicit close reports write errors that the deleter would ignore.
    return graph_->push(0, nullptr) >= 0 && drain() && encode(nullptr) && av_write_trailer(file_) >= 0 &&
           avio_closep(&file_->pb) >= 0;
  }

 private:
  bool drain() {
    FramePtr mapped(av_frame_alloc());
    while (true) {
      const int pulled = graph_->pull(mapped.get());
      // Both results mean no frame is ready now, which is not an error.
      if (pulled == AVERROR(EAGAIN) || pulled == AVERROR_EOF) return true;
      if (pulled < 0 || !encode(mapped.get())) return false;
      // The frame is emptied before the next pull fills it again.
      av_frame_unref(mapped.get());
    }
  }

  // A null frame drains the encoder.
  bool encode(const AVFrame* frame) {
    if (avcodec_send_frame(encoder_.get(), frame) < 0) return false;
    while (true) {
      const int received = avcodec_receive_packet(encoder_.get(), packet_.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0) return false;
      // Writing the header may change stream_->time_base, so packets are moved from the encoder's
      // base to the stream's.
      av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      if (av_interleaved_write_frame(file_, packet_.get()) < 0) return false;
    }
  }

  AVFormatContext* file_;
  const int delay_;
  CodecContextPtr encoder_;
  AVStream* stream_ = nullptr;
  PacketPtr packet_{av_packet_alloc()};
  std::unique_ptr<FilterGraph> graph_;
  int64_t written_ = 0;
};

bool writeClip(AVFormatContext* file, int64_t frameCount, double frameDelaySeconds,
               const GifWriter::FrameSource& frameAt) {
  std::optional<Palette> palette = makePalette(frameCount, frameAt);
  if (!palette) return false;
  // A GIF cannot show a frame for less than a hundredth of a second.
  GifStream stream(file, std::max(1, static_cast<int>(std::lround(frameDelaySeconds * 100))));
  if (!stream.begin(std::move(*palette))) return false;
  for (int64_t index = 0; index < frameCount; ++index) {
    const std::optional<QImage> picture = frameAt(index);
    if (picture && !stream.add(*picture)) return false;
  }
  return stream.finish();
}

}  // namespace

namespace GifWriter {

Result write(const QString& path, int64_t frameCount, double frameDelaySeconds, const FrameSource& frameAt) {
  OutputFilePtr file = createFile(path);
  if (!file) return Result::cannotCreate;
  if (writeClip(file.get(), frameCount, frameDelaySeconds, frameAt)) return Result::written;
  // A broken GIF would only turn up in the library as an item that shows nothing.
  file.reset();
  QFile::remove(path);
  return Result::cannotFinish;
}

}  // namespace GifWriter
