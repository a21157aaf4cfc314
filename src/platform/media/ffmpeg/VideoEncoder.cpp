#include "platform/media/ffmpeg/VideoEncoder.h"

#include "platform/media/ffmpeg/VideoEncoderChoice.h"
#include "platform/media/ffmpeg/X264Threads.h"

#include <pthread.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// A picture can only be held back for reordering behind a later one that
// it depends on, and the first picture of a stream is a key frame: a stream
// of two pictures or fewer comes out in the order it went in.
constexpr int picturesNeverReordered = 2;
// Enough for x264 at its deepest look-ahead with frame threads, twice over.
constexpr int maxWarmUpPictures = 96;

void describeTrack(AVCodecContext* context, const VideoTrackSettings& settings, const VideoEncoderChoice& choice) {
  context->width = settings.width;
  context->height = settings.height;
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  context->time_base = VideoEncoder::timeBase;
  context->framerate = {settings.expectedFrameRate, 1};
  context->gop_size = choice.keyFrameInterval;
  context->bit_rate = choice.bitRate;
  context->rc_max_rate = choice.maxRate;
  context->rc_buffer_size = choice.bufferSize;
  PictureConverter::describeColours(*context);
  // Parameter sets go into the sample description, as MP4 wants them; a
  // live stream has them before each key frame, where a viewer joins.
  if (!settings.lowLatency) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  context->thread_count = 0;  // as many as the encoder likes, unless its options say
}

const AVCodec* encoderFor(const VideoEncoderChoice& choice, QString& error) {
  const AVCodec* codec = avcodec_find_encoder_by_name(choice.encoder.c_str());
  if (!codec) error = QStringLiteral("The %1 encoder is not available").arg(QString::fromStdString(choice.encoder));
  return codec;
}

// The encoder's own threads start as it opens and take the name of the
// thread that opens it: for that while they start, the opening thread
// bears the library's name, so that they show as the encoder's in the
// process's list of threads, not as the queue's that opened it.
class ThreadNameWhile {
 public:
  explicit ThreadNameWhile(const std::string& name) {
    named_ = pthread_getname_np(pthread_self(), before_, sizeof before_) == 0 &&
             pthread_setname_np(pthread_self(), name.substr(0, sizeof before_ - 1).c_str()) == 0;
  }
  ~ThreadNameWhile() {
    if (named_) pthread_setname_np(pthread_self(), before_);
  }
  ThreadNameWhile(const ThreadNameWhile&) = delete;
  ThreadNameWhile& operator=(const ThreadNameWhile&) = delete;

 private:
  char before_[16] = {};
  bool named_ = false;
};

// The codec context alone, so that a still picture can end one stream and
// open the next with the very same settings (and so the same parameter sets).
CodecContextPtr openContext(const VideoTrackSettings& settings, QString& error) {
  const VideoEncoderChoice choice = videoEncoderChoice(settings, usableCores());
  const AVCodec* codec = encoderFor(choice, error);
  if (!codec) return nullptr;
  CodecContextPtr context(avcodec_alloc_context3(codec));
  describeTrack(context.get(), settings, choice);
  AVDictionary* options = nullptr;
  for (const auto& set : {choice.options, choice.threading}) {
    for (const auto& [name, value] : set) av_dict_set(&options, name.c_str(), value.c_str(), 0);
  }
  int opened = 0;
  {
    const ThreadNameWhile encoderThreads(choice.encoder);
    opened = avcodec_open2(context.get(), codec, &options);
  }
  av_dict_free(&options);
  if (opened < 0) {
    error = QStringLiteral("The %1 encoder refused the settings: %2")
                .arg(QString::fromStdString(choice.encoder), ffmpegErrorText(opened));
    return nullptr;
  }
  return context;
}

}  // namespace

bool VideoEncoder::accepts(const VideoTrackSettings& settings, QString& error) {
  if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2) {
    error = QStringLiteral("Video size %1×%2 is not a positive even size").arg(settings.width).arg(settings.height);
    return false;
  }
  if (settings.averageBitRate <= 0 || settings.expectedFrameRate <= 0 || settings.maxKeyFrameInterval <= 0) {
    error = QStringLiteral("Video bit rate, frame rate and key frame interval must be positive");
    return false;
  }
  return encoderFor(videoEncoderChoice(settings, usableCores()), error) != nullptr;
}

std::unique_ptr<VideoEncoder> VideoEncoder::open(const VideoTrackSettings& settings, QString& error) {
  if (!accepts(settings, error)) return nullptr;
  CodecContextPtr context = openContext(settings, error);
  if (!context) return nullptr;

  const int64_t frameDuration = av_rescale_q(1, {1, settings.expectedFrameRate}, timeBase);
  return std::unique_ptr<VideoEncoder>(
      new VideoEncoder(settings, std::move(context), PacketPtr(av_packet_alloc()), frameDuration));
}

VideoEncoder::VideoEncoder(const VideoTrackSettings& settings, CodecContextPtr context, PacketPtr packet,
                           int64_t frameDuration)
    : settings_(settings),
      context_(std::move(context)),
      converter_(settings.width, settings.height, 1, 0),
      packet_(std::move(packet)),
      frameDuration_(frameDuration) {}

uint32_t VideoEncoder::codecTag() const {
  return isHevc() ? MKTAG('h', 'v', 'c', '1') : 0;
}

int VideoEncoder::encode(AVFrame& picture, int64_t pts, const PacketSink& sink, bool forceKeyFrame) {
  if (!context_) return AVERROR(EINVAL);
  stillSealed_ = false;
  picture.pts = pts;
  picture.pict_type = forceKeyFrame || std::exchange(keyFrameDue_, false) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  return encodePicture(picture, sink);
}

int VideoEncoder::warmUp(const std::function<bool()>& goOn) {
  // The recording's first picture comes at its time zero.
  return warmStream(0, goOn);
}

// Until the first packet comes out the encoder holds ever more frames, and
// every frame thread has had a picture. x264 has then made nearly all the
// memory it holds (at 1080p 25 of 29 MB, the rest a few hundred kilobytes a
// picture spread over the next second); x265 makes most of its own only as
// it encodes its first pictures (at 1080p some 150 of 220 MB), so it is
// given as many pictures again, which turns each of its frames over once.
// The pictures are timed close together in the frame interval before
// `before`, so that the decode times the encoder derives from theirs for
// the first pictures to come fall just before those pictures, as they
// would in a fresh stream.
int VideoEncoder::warmStream(int64_t before, const std::function<bool()>& goOn) {
  FramePtr flat(av_frame_alloc());
  if (!flat) return AVERROR(ENOMEM);
  flat->format = context_->pix_fmt;
  flat->width = context_->width;
  flat->height = context_->height;
  if (const int made = av_frame_get_buffer(flat.get(), 0); made < 0) return made;
  fillPlanes(*flat, 128);
  const int64_t step = std::max<int64_t>(1, frameDuration_ / (maxWarmUpPictures + 1));
  bool packetOut = false;
  const PacketSink noteOut = [&packetOut](AVPacket*) {
    packetOut = true;
    return 0;
  };
  int untilFirstPacket = 0;
  const int turns = isHevc() ? 2 : 1;
  for (int given = 0; given < maxWarmUpPictures && (!packetOut || given < turns * untilFirstPacket) && (!goOn || goOn());
       ++given) {
    flat->pts = before - frameDuration_ + (given + 1) * step;
    flat->pict_type = AV_PICTURE_TYPE_NONE;
    ++picturesInStream_;
    if (const int result = encodeFrame(context_.get(), flat.get(), packet_.get(), noteOut); result < 0) return result;
    if (!packetOut) untilFirstPacket = given + 1;
    warmedUntil_ = flat->pts;
  }
  keyFrameDue_ = true;
  return 0;
}

int VideoEncoder::encodePicture(AVFrame& picture, const PacketSink& sink) {
  ++picturesInStream_;
  return encodeFrame(context_.get(), &picture, packet_.get(), onTrack(sink));
}

int VideoEncoder::encode(const PixelBuffer& picture, int64_t pts, const PacketSink& sink, bool forceKeyFrame) {
  const EncoderPicture converted = converter_.convert(picture);
  if (!converted) return AVERROR(ENOMEM);
  return encode(*converted, pts, sink, forceKeyFrame);
}

// The still picture is the first of a fresh stream, drained at once: held
// behind the frames before it, it would be given the decode time of one of
// them, seconds before it shows, and the track would seem that much longer.
int VideoEncoder::encodeStill(AVFrame& picture, int64_t pts, const PacketSink& sink) {
  if (stillSealed_) return repeatStill(pts, sink);
  if (const int restarted = restartStream(sink); restarted < 0) return restarted;
  stillPacket_.reset();
  const PacketSink keepKeyFrame = [this, pts, &sink](AVPacket* packet) {
    if (packet->pts == pts && (packet->flags & AV_PKT_FLAG_KEY)) stillPacket_.reset(av_packet_clone(packet));
    return sink(packet);
  };
  picture.pts = pts;
  picture.pict_type = AV_PICTURE_TYPE_I;
  int result = encodePicture(picture, keepKeyFrame);
  if (result >= 0) result = restartStream(keepKeyFrame);
  // The next picture comes after this one.
  if (result >= 0) result = warmStream(pts + 1);
  if (result < 0) return result;
  // Without a key frame to repeat, the next still call ends a stream again.
  stillSealed_ = stillPacket_ != nullptr;
  return 0;
}

int VideoEncoder::encodeLast(AVFrame& picture, int64_t pts, const PacketSink& sink) {
  if (stillSealed_) return repeatStill(pts, sink);
  if (const int restarted = restartStream(sink); restarted < 0) return restarted;
  return encode(picture, pts, sink, true);
}

int VideoEncoder::restartStream(const PacketSink& sink) {
  if (!context_) return AVERROR(EINVAL);
  if (const int drained = encodeFrame(context_.get(), nullptr, packet_.get(), onTrack(sink)); drained < 0) {
    return drained;
  }
  // The drained stream goes before the fresh one opens: both at once would
  // hold all of the encoder's frames twice.
  context_.reset();
  picturesInStream_ = 0;
  QString error;
  context_ = openContext(settings_, error);
  return context_ ? 0 : AVERROR(ENOMEM);
}

int VideoEncoder::repeatStill(int64_t pts, const PacketSink& sink) {
  const PacketPtr copy(av_packet_clone(stillPacket_.get()));
  if (!copy) return AVERROR(ENOMEM);
  copy->pts = pts;
  copy->dts = pts;
  copy->duration = 0;
  return onTrack(sink)(copy.get());
}

// A track lasts as long as its packets' decode times span, each packet
// lasting until the next is decoded; it must span as long as its pictures
// show, from the first to the end of the latest. The encoder decodes its
// first pictures earlier than they show by the reordering delay of the
// first few, and its latest ones by that of the last few. Where pictures
// came at an uneven pace (a capture that skipped some under load) the two
// differ, and the track would end before its latest picture had shown: the
// last packet lasts as long as it takes to cover that.
int VideoEncoder::flush(const PacketSink& sink) {
  if (!context_) return AVERROR(EINVAL);
  // Each packet goes on once the next one is out, so that the last is known.
  PacketPtr held;
  const PacketSink holdLast = [&](AVPacket* packet) {
    const int passed = held ? sink(held.get()) : 0;
    held.reset(av_packet_clone(packet));
    return held ? passed : AVERROR(ENOMEM);
  };
  int result = encodeFrame(context_.get(), nullptr, packet_.get(), onTrack(holdLast));
  if (result >= 0 && held) {
    const int64_t picturesSpan = shownUntil_ - firstPts_;
    held->duration = std::max(held->duration, picturesSpan - (held->dts - firstDts_));
    result = sink(held.get());
  }
  return result;
}

// What every packet needs before the track takes it. The encoders leave
// durations unset, and MP4 gives a sample without one no length: the last
// frame of each fragment and of the file would vanish; a frame lasts until
// the next one, and the nominal rate is the best guess where that is not
// known yet. A stream opened after a still picture starts its decode times
// before its first picture (the B-frame delay), which can reach back before
// what the previous stream wrote: the track's decode times must keep rising.
// x265 works out the decode times of a stream's first pictures from a delay
// it measures only once the stream has its third picture; before that it
// reads a field it never set, and a still picture's or the stop's stream of
// one picture came out with a decode time of whatever the heap held, often
// after the picture shows, which the muxer refuses. Such a short stream is
// never reordered, so its pictures are decoded when they show.
PacketSink VideoEncoder::onTrack(const PacketSink& sink) {
  return [this, &sink](AVPacket* packet) {
    // A warm-up picture's: the file never shows those.
    if (warmedUntil_ != AV_NOPTS_VALUE && packet->pts <= warmedUntil_) return 0;
    if (packet->duration <= 0) packet->duration = frameDuration_;
    if (picturesInStream_ <= picturesNeverReordered) packet->dts = packet->pts;
    if (lastDts_ != AV_NOPTS_VALUE && packet->dts <= lastDts_) packet->dts = lastDts_ + 1;
    lastDts_ = packet->dts;
    if (firstDts_ == AV_NOPTS_VALUE) {
      firstPts_ = packet->pts;
      firstDts_ = packet->dts;
    }
    shownUntil_ = std::max(shownUntil_, packet->pts + packet->duration);
    return sink(packet);
  };
}
