#include "platform/media/ffmpeg/FfmpegMovieRangeCopier.h"

#include "platform/media/ffmpeg/MediaTexts.h"
#include "platform/media/ffmpeg/MovieEditListEnd.h"
#include "platform/media/ffmpeg/RangeTrack.h"
#include "platform/media/ffmpeg/ReencodedTrack.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Failure = MovieRangeCopier::Failure;
using Stage = Failure::Stage;

Failure ffmpegFailure(Stage stage, int code) { return {stage, code, MediaTexts::ffmpegReason(code)}; }

struct OutputDeleter {
  void operator()(AVFormatContext* format) const {
    avio_closep(&format->pb);
    avformat_free_context(format);
  }
};
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;

enum class Treatment { leaveOut, copy, reencode };

bool isPictureTrack(const AVStream* stream) {
  return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

Treatment treatmentOf(const AVStream* stream, const MovieContainer& container, bool hevcVideo) {
  const AVCodecID codec = stream->codecpar->codec_id;
  if (isPictureTrack(stream)) {
    if (container.kind() == MovieContainer::Kind::m4a) return Treatment::leaveOut;
    return container.takesVideo(codec) ? Treatment::copy : Treatment::reencode;
  }
  if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
    return container.takesAudio(codec, hevcVideo) ? Treatment::copy : Treatment::reencode;
  }
  return Treatment::leaveOut;
}

// The muxer picks its own name for a track's format where the source's
// does not belong in the new container (a .mov's tag in an .m4a).
uint32_t codecTagFor(const AVOutputFormat* format, const AVCodecParameters* source) {
  if (source->codec_tag == 0 || !format->codec_tag) return 0;
  return av_codec_get_id(format->codec_tag, source->codec_tag) == source->codec_id ? source->codec_tag : 0;
}

// Language, handler name, the picture's rotation and the like.
int describeLike(AVStream* copy, const AVStream* source) {
  if (const int copied = av_dict_copy(&copy->metadata, source->metadata, 0); copied < 0) return copied;
  copy->disposition = source->disposition;
  for (int i = 0; i < source->nb_side_data; ++i) {
    const AVPacketSideData& side = source->side_data[i];
    uint8_t* data = av_stream_new_side_data(copy, side.type, side.size);
    if (!data) return AVERROR(ENOMEM);
    std::memcpy(data, side.data, side.size);
  }
  return 0;
}

std::unique_ptr<RangeTrack> copiedTrack(const AVStream* source, TrackStretch stretch, AVFormatContext* output,
                                        int& error) {
  AVStream* stream = avformat_new_stream(output, nullptr);
  if (!stream) {
    error = AVERROR(ENOMEM);
    return nullptr;
  }
  if (error = avcodec_parameters_copy(stream->codecpar, source->codecpar); error < 0) return nullptr;
  stream->codecpar->codec_tag = codecTagFor(output->oformat, source->codecpar);
  stream->time_base = source->time_base;
  const bool sound = source->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
  return std::make_unique<CopiedTrack>(stretch, sound,
                                       TrackOutput(output, stream->index, source->time_base, stretch.start));
}

// How far before the start the sound must be read: one frame of a codec
// that overlaps frames, such as AAC.
double soundPreroll(const AVStream* stream) {
  const AVCodecParameters* codec = stream->codecpar;
  if (codec->codec_type != AVMEDIA_TYPE_AUDIO || codec->frame_size <= 0 || codec->sample_rate <= 0) return 0;
  return static_cast<double>(codec->frame_size) / codec->sample_rate;
}

// Where the source's timeline starts: where its earliest track does, in
// AV_TIME_BASE units.
int64_t timelineOrigin(const AVFormatContext* input) {
  return input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
}

// The tracks of the copy, and which one takes each stream of the source.
struct Tracks {
  std::vector<std::unique_ptr<RangeTrack>> all;
  std::vector<RangeTrack*> ofStream;
  double soundPreroll = 0;  // the longest of the sound tracks
};

// Adds a stream to `output` for every track the copy has, and tells the
// reader to pass over the streams left out.
std::variant<Tracks, Failure> addTracks(AVFormatContext* input, AVFormatContext* output,
                                        const MovieContainer& container, bool hevcVideo, double startSeconds,
                                        double endSeconds) {
  const int64_t origin = timelineOrigin(input);
  const auto ticks = [origin](double seconds, AVRational timeBase) {
    return av_rescale_q(origin + std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, timeBase);
  };
  Tracks tracks;
  tracks.ofStream.assign(input->nb_streams, nullptr);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    AVStream* source = input->streams[i];
    const Treatment treatment = treatmentOf(source, container, hevcVideo);
    if (treatment == Treatment::leaveOut) {
      source->discard = AVDISCARD_ALL;
      continue;
    }
    const TrackStretch stretch{ticks(startSeconds, source->time_base), ticks(endSeconds, source->time_base)};
    std::unique_ptr<RangeTrack> track;
    if (treatment == Treatment::copy) {
      int error = 0;
      track = copiedTrack(source, stretch, output, error);
      if (!track) return ffmpegFailure(Stage::setUp, error);
    } else {
      QString error;
      track = isPictureTrack(source) ? reencodedVideoTrack(source, stretch, output, error)
                                     : reencodedAudioTrack(source, stretch, output, error);
      if (!track) return Failure{Stage::setUp, 0, error};
    }
    // Each track added one stream, the last one.
    if (const int described = describeLike(output->streams[output->nb_streams - 1], source); described < 0) {
      return ffmpegFailure(Stage::setUp, described);
    }
    tracks.soundPreroll = std::max(tracks.soundPreroll, soundPreroll(source));
    tracks.ofStream[i] = track.get();
    tracks.all.push_back(std::move(track));
  }
  return tracks;
}

// Hands each packet to its track until every track is complete or the
// source ends; the rest of the file, past the end, is not read. 0 or an
// FFmpeg error.
int copyPackets(AVFormatContext* input, const Tracks& tracks) {
  const PacketPtr packet(av_packet_alloc());
  if (!packet) return AVERROR(ENOMEM);
  const auto allComplete = [&tracks] {
    return std::all_of(tracks.all.begin(), tracks.all.end(), [](const auto& track) { return track->complete(); });
  };
  while (!allComplete()) {
    const int read = av_read_frame(input, packet.get());
    if (read == AVERROR_EOF) break;
    if (read < 0) return read;
    RangeTrack* track = tracks.ofStream[packet->stream_index];
    const int taken = track ? track->take(packet.get()) : 0;
    av_packet_unref(packet.get());
    if (taken < 0) return taken;
  }
  for (const auto& track : tracks.all) {
    if (const int finished = track->finish(); finished < 0) return finished;
  }
  return 0;
}

}  // namespace

std::variant<std::unique_ptr<MovieRangeCopier>, MovieRangeCopier::Failure> MovieRangeCopier::open(
    const QString& path) {
  int error = 0;
  InputFormatPtr format = openMediaFile(path, error);
  if (!format) return ffmpegFailure(Stage::setUp, error);
  const MovieContainer container = MovieContainer::forPath(path).value_or(MovieContainer(MovieContainer::Kind::mp4));
  return std::make_unique<FfmpegMovieRangeCopier>(std::move(format), container);
}

double FfmpegMovieRangeCopier::durationSeconds() const { return ::durationSeconds(format_.get()); }

std::optional<MovieRangeCopier::Failure> FfmpegMovieRangeCopier::copy(double startSeconds, double endSeconds,
                                                                      const QString& destination) {
  const MovieContainer& container = container_;
  AVFormatContext* input = format_.get();
  bool hevcVideo = false;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    hevcVideo |= stream->codecpar->codec_id == AV_CODEC_ID_HEVC &&
                 treatmentOf(stream, container, true) == Treatment::copy;
  }

  AVFormatContext* rawOutput = nullptr;
  const char* muxer = container.muxerName(hevcVideo);
  if (avformat_alloc_output_context2(&rawOutput, nullptr, muxer, QFile::encodeName(destination).constData()) < 0) {
    return Failure{Stage::setUp, 0, MediaTexts::containerUnavailable(QString::fromLatin1(muxer))};
  }
  const OutputFormatPtr output(rawOutput);

  auto added = addTracks(input, output.get(), container, hevcVideo, startSeconds, endSeconds);
  if (const auto* failure = std::get_if<Failure>(&added)) return *failure;
  const Tracks& tracks = std::get<Tracks>(added);
  if (tracks.all.empty()) return Failure{Stage::setUp, 0, MediaTexts::noTrackToCopy()};
  av_dict_copy(&output->metadata, input->metadata, 0);

  if (const int opened = avio_open(&output->pb, output->url, AVIO_FLAG_WRITE); opened < 0) {
    return ffmpegFailure(Stage::setUp, opened);
  }
  if (const int header = avformat_write_header(output.get(), nullptr); header < 0) {
    return ffmpegFailure(Stage::setUp, header);
  }

  // To the key frame at or before the start, and far enough before it for
  // the sound decoder's first frame. Without a key frame there, or where
  // seeking fails, the copy is read from the beginning.
  const double seekSeconds = startSeconds - tracks.soundPreroll;
  if (seekSeconds > 0) {
    const int64_t target = timelineOrigin(input) + std::llround(seekSeconds * AV_TIME_BASE);
    avformat_seek_file(input, -1, std::numeric_limits<int64_t>::min(), target, target, 0);
  }

  if (const int copied = copyPackets(input, tracks); copied < 0) return ffmpegFailure(Stage::copying, copied);
  if (const int trailer = av_write_trailer(output.get()); trailer < 0) return ffmpegFailure(Stage::copying, trailer);
  if (const int closed = avio_closep(&output->pb); closed < 0) return ffmpegFailure(Stage::copying, closed);
  if (const int ended = endMovieEditListsAt(destination, endSeconds - startSeconds); ended < 0) {
    return ffmpegFailure(Stage::copying, ended);
  }
  return std::nullopt;
}
