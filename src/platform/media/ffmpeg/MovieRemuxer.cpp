#include "platform/media/ffmpeg/MovieRemuxer.h"

#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

struct InputDeleter {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

struct OutputDeleter {
  void operator()(AVFormatContext* format) const {
    avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

int interruptWhenStopped(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }

// The demuxer leaves a packet's duration unknown where the next sample of its
// track is not read yet, as at the end of every fragment; the muxer needs it
// for a track's last sample. So each packet waits for the next one of its
// stream. The very last lasts up to the track's end that the fragments
// record where it has no length or a shorter one: the length of the one
// before it would double a still picture's stretch, and leave a track's only
// picture with no length at all; of an HEVC track the demuxer gives the
// nominal frame's, which would cut the track short of its latest picture.
// It never lasts less than its own length: the demuxer counts an AAC track's
// length from its first sample, after the encoder's priming, so the end
// counted from its first packet falls short by the priming, and would cut
// that much of the last sound off. Without a known end it keeps its own
// length, or lasts as long as the one before it.
//
// The muxer keeps the decode-time gaps as the samples' lengths, whatever it
// is given, but ends each track's edit list, and so the movie, at the latest
// time a packet is shown plus the length given with it. A picture shown after
// pictures decoded later (a reference for them) and followed by a long gap
// (a still stretch, or the stop's last picture after one) would so seem to
// last well past the track's latest picture. Every picture decoded before a
// key frame shows before it: a packet that one follows is given no more
// than until that key frame shows.
class PacketCopier {
 public:
  PacketCopier(AVFormatContext* input, AVFormatContext* output)
      : input_(input),
        output_(output),
        waiting_(input->nb_streams),
        lastDuration_(input->nb_streams, 0),
        firstDts_(input->nb_streams, AV_NOPTS_VALUE) {}

  int copy(const std::atomic<bool>& stop) {
    for (;;) {
      if (stop) return AVERROR_EXIT;
      PacketPtr packet(av_packet_alloc());
      if (!packet) return AVERROR(ENOMEM);
      const int read = av_read_frame(input_, packet.get());
      if (read == AVERROR_EOF) break;
      if (read < 0) return read;
      const int index = packet->stream_index;
      if (firstDts_[index] == AV_NOPTS_VALUE) firstDts_[index] = packet->dts;
      if (const int written = release(index, packet.get()); written < 0) return written;
      waiting_[index] = std::move(packet);
    }
    for (unsigned index = 0; index < waiting_.size(); ++index) {
      if (const int written = release(index, nullptr); written < 0) return written;
    }
    return 0;
  }

 private:
  // `next`: the stream's packet after this one; none for its last.
  int release(unsigned index, const AVPacket* next) {
    const PacketPtr packet = std::move(waiting_[index]);
    if (!packet) return 0;
    const int64_t end = next ? next->dts : trackEnd(index);
    const bool endKnown = end != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE && end > packet->dts;
    if (endKnown && (packet->duration <= 0 || (!next && end - packet->dts > packet->duration))) {
      packet->duration = end - packet->dts;
    }
    if (packet->duration <= 0) packet->duration = lastDuration_[index];
    lastDuration_[index] = packet->duration;
    if (next) showUntilKeyFrame(*packet, *next);
    av_packet_rescale_ts(packet.get(), input_->streams[index]->time_base, output_->streams[index]->time_base);
    packet->pos = -1;
    return av_interleaved_write_frame(output_, packet.get());
  }

  static void showUntilKeyFrame(AVPacket& packet, const AVPacket& next) {
    if (!(next.flags & AV_PKT_FLAG_KEY) || packet.pts == AV_NOPTS_VALUE || next.pts == AV_NOPTS_VALUE) return;
    if (next.pts > packet.pts) packet.duration = std::min(packet.duration, next.pts - packet.pts);
  }

  // Where the demuxer says the track ends. Its figure is a length from the
  // first packet for a track that decodes from before the movie's start (the
  // pictures a reordering encoder decodes ahead), but already an end for one
  // that begins later (sound that came after the first picture), whose
  // fragments' decode times start where its first packet does.
  int64_t trackEnd(unsigned index) const {
    const int64_t length = input_->streams[index]->duration;
    if (firstDts_[index] == AV_NOPTS_VALUE || length == AV_NOPTS_VALUE || length <= 0) return AV_NOPTS_VALUE;
    return std::min<int64_t>(firstDts_[index], 0) + length;
  }

  AVFormatContext* input_;
  AVFormatContext* output_;
  std::vector<PacketPtr> waiting_;
  std::vector<int64_t> lastDuration_;
  std::vector<int64_t> firstDts_;
};

int remuxMovie(const QString& source, const QString& destination, const char* formatName,
               const std::atomic<bool>& stop) {
  const AVIOInterruptCB interrupt{interruptWhenStopped, const_cast<std::atomic<bool>*>(&stop)};

  AVFormatContext* rawInput = avformat_alloc_context();
  if (!rawInput) return AVERROR(ENOMEM);
  rawInput->interrupt_callback = interrupt;
  if (const int opened = avformat_open_input(&rawInput, QFile::encodeName(source).constData(), nullptr, nullptr);
      opened < 0) {
    return opened;
  }
  const std::unique_ptr<AVFormatContext, InputDeleter> input(rawInput);
  // Fills in what the muxer wants to know, such as the AAC frame size.
  if (const int found = avformat_find_stream_info(input.get(), nullptr); found < 0) return found;

  AVFormatContext* rawOutput = nullptr;
  if (const int allocated =
          avformat_alloc_output_context2(&rawOutput, nullptr, formatName, QFile::encodeName(destination).constData());
      allocated < 0) {
    return allocated;
  }
  const std::unique_ptr<AVFormatContext, OutputDeleter> output(rawOutput);
  output->interrupt_callback = interrupt;

  for (unsigned i = 0; i < input->nb_streams; ++i) {
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream) return AVERROR(ENOMEM);
    if (const int copied = avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar); copied < 0) {
      return copied;
    }
    stream->time_base = input->streams[i]->time_base;
  }
  if (const int opened = avio_open2(&output->pb, output->url, AVIO_FLAG_WRITE, &output->interrupt_callback, nullptr);
      opened < 0) {
    return opened;
  }
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int header = avformat_write_header(output.get(), &options);
  av_dict_free(&options);
  if (header < 0) return header;
  if (const int copied = PacketCopier(input.get(), output.get()).copy(stop); copied < 0) return copied;
  if (const int trailer = av_write_trailer(output.get()); trailer < 0) return trailer;
  return avio_closep(&output->pb);
}

// The copy must be on the disk before it replaces the original, or a power
// cut soon after could leave an empty file where a complete one had been.
int syncToDisk(const QByteArray& path) {
  const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return AVERROR(errno);
  const int synced = ::fsync(descriptor) == 0 ? 0 : AVERROR(errno);
  ::close(descriptor);
  return synced;
}

}  // namespace

int remuxMovieInPlace(const QString& path, const char* formatName, const std::atomic<bool>& stop) {
  const QByteArray original = QFile::encodeName(path);
  const QFileInfo info(path);
  // The muxers warn about names that do not end in their extension.
  const QString suffix = u'.' + info.suffix();
  QByteArray copy = QFile::encodeName(
      QStringLiteral("%1/.%2.remux-XXXXXX%3").arg(info.absolutePath(), info.completeBaseName(), suffix));
  const int descriptor = mkstemps(copy.data(), static_cast<int>(QFile::encodeName(suffix).size()));
  if (descriptor < 0) return AVERROR(errno);
  // mkstemp makes the file private; the recording keeps the permissions it had.
  struct stat status {};
  if (::stat(original.constData(), &status) == 0) fchmod(descriptor, status.st_mode & 07777);
  ::close(descriptor);

  int result = remuxMovie(path, QFile::decodeName(copy), formatName, stop);
  if (result == 0) result = syncToDisk(copy);
  if (result == 0 && ::rename(copy.constData(), original.constData()) != 0) result = AVERROR(errno);
  if (result < 0) ::unlink(copy.constData());
  return result;
}
