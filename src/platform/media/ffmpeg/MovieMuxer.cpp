#include "platform/media/ffmpeg/MovieMuxer.h"

#include "platform/media/ffmpeg/MediaTexts.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

std::unique_ptr<MovieMuxer> MovieMuxer::create(const QString& path, const char* formatName, QString& error) {
  AVFormatContext* format = nullptr;
  const int allocated = avformat_alloc_output_context2(&format, nullptr, formatName, QFile::encodeName(path).constData());
  if (allocated < 0) {
    error = MediaTexts::containerUnavailable(QString::fromLatin1(formatName));
    return nullptr;
  }
  return std::unique_ptr<MovieMuxer>(new MovieMuxer(format));
}

MovieMuxer::~MovieMuxer() {
  close();
  avformat_free_context(format_);
}

int MovieMuxer::addStream(const AVCodecContext* encoder, uint32_t codecTag) {
  AVStream* stream = avformat_new_stream(format_, nullptr);
  if (!stream) return AVERROR(ENOMEM);
  if (const int copied = avcodec_parameters_from_context(stream->codecpar, encoder); copied < 0) return copied;
  stream->codecpar->codec_tag = codecTag;
  stream->time_base = encoder->time_base;
  return stream->index;
}

int MovieMuxer::start(double fragmentSeconds) {
  if (const int opened = avio_open(&format_->pb, format_->url, AVIO_FLAG_WRITE); opened < 0) return opened;
  open_ = true;
  AVDictionary* options = nullptr;
  if (fragmentSeconds > 0) {
    // empty_moov and fragments make every finished fragment readable after a
    // crash. delay_moov writes that first index once the start times are
    // known, so it gets edit lists: without them the AAC priming and the
    // B-frame delay would shift the tracks by a frame or two.
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+delay_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", std::to_string(static_cast<int64_t>(fragmentSeconds * 1e6)).c_str(), 0);
    // A fragment is only safe once it left the process, not in a buffer.
    format_->flush_packets = 1;
    // While the screen stands still, pictures come seconds apart; the sound
    // must not wait for them in the interleaving queue meanwhile: it cuts
    // the fragments then, and the first one holds the file's index. Each
    // track's samples stay in order within a fragment whatever the
    // interleaving, so a short wait costs nothing.
    format_->max_interleave_delta = AV_TIME_BASE / 4;
  } else {
    av_dict_set(&options, "movflags", "+faststart", 0);
  }
  const int written = avformat_write_header(format_, &options);
  av_dict_free(&options);
  if (written < 0) return written;
  fragmented_ = fragmentSeconds > 0;
  wholeFragmentsEnd_ = avio_tell(format_->pb);
  return 0;
}

int MovieMuxer::write(AVPacket* packet, int streamIndex, AVRational timeBase) {
  std::lock_guard lock(mutex_);
  if (!open_) return fileError_ < 0 ? fileError_ : AVERROR(EINVAL);
  packet->stream_index = streamIndex;
  av_packet_rescale_ts(packet, timeBase, format_->streams[streamIndex]->time_base);
  // Left to itself the muxer starts each track's part of a fragment where
  // that track's last sample ended by its packet's duration. A picture's
  // real duration is unknown until the next one comes: before a still
  // picture, seconds later, the sound has often cut the fragment already,
  // and the still picture would show a frame after the one before it, two
  // seconds early. Marked discontinuous, every fragment starts each track
  // at its first packet's own time.
  if (fragmented_) av_opt_set(format_->priv_data, "movflags", "+frag_discont", 0);
  const int written = av_interleaved_write_frame(format_, packet);
  if (const int fileError = format_->pb->error; fileError < 0) {
    fileError_ = fileError;
    cutBackToWholeFragments();
    return fileError;
  }
  if (written < 0) return written;
  // Each packet is flushed, and a fragment reaches the file whole: what is
  // there now ends with one.
  wholeFragmentsEnd_ = avio_tell(format_->pb);
  return 0;
}

// A write that failed part-way (a full disk) leaves part of a fragment at
// the end, which readers take for a damaged file: the file goes back to its
// last whole fragment, and nothing more is written to it.
void MovieMuxer::cutBackToWholeFragments() {
  avio_closep(&format_->pb);
  open_ = false;
  if (!fragmented_) return;
  if (::truncate(format_->url, wholeFragmentsEnd_) != 0) {
    qWarning() << "media writer: could not cut" << format_->url << "back to its last whole fragment:"
               << std::strerror(errno);
  }
}

bool MovieMuxer::isOpen() {
  std::lock_guard lock(mutex_);
  return open_;
}

int MovieMuxer::finish() {
  std::lock_guard lock(mutex_);
  if (!open_) return 0;
  const int trailer = av_write_trailer(format_);
  const int closed = avio_closep(&format_->pb);
  open_ = false;
  return trailer < 0 ? trailer : closed;
}

void MovieMuxer::close() {
  std::lock_guard lock(mutex_);
  if (open_) avio_closep(&format_->pb);
  open_ = false;
}
