#include "capture/engine/RecordingFileSetup.h"

#include "core/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace RecordingFileSetup {
namespace {

// The writer's reason is in the interface language already.
AppError writingDidNotStart(const std::optional<QString>& reason) {
  return {u"Brivora"_s, -21,
          tr(u"파일 생성 시작 실패: "_s, u"The recording file could not be started: "_s) +
              reason.value_or(tr(u"알 수 없는 파일 쓰기 오류"_s, u"an unknown file writing error"_s))};
}

}  // namespace

int64_t averageBitRate(int width, int height) {
  const auto product = static_cast<int64_t>(width) * height;
  const auto bits = static_cast<int64_t>(static_cast<double>(product) * 3.8);
  return std::clamp<int64_t>(bits, 3'500'000, 18'000'000);
}

VideoTrackSettings videoSettings(const Options& options) {
  VideoTrackSettings settings;
  settings.codec = options.useHEVC ? VideoTrackSettings::Codec::hevc : VideoTrackSettings::Codec::h264;
  settings.width = options.width;
  settings.height = options.height;
  settings.averageBitRate = averageBitRate(options.width, options.height);
  settings.expectedFrameRate = options.fps;
  settings.maxKeyFrameInterval = 2 * options.fps;
  settings.highProfile = !options.useHEVC;
  return settings;
}

std::variant<OpenedWriter, AppError> open(MediaFileWriterFactory& factory, const Options& options) {
  QString error;
  OpenedWriter opened;
  // The factory never replaces an existing file: the model picks free names,
  // and a recording must never destroy one.
  opened.writer = factory.create(options.path, error);
  if (!opened.writer) return writingDidNotStart(error);

  opened.writer->setMovieFragmentInterval(movieFragmentIntervalSeconds);
  // An audio-only container never gets a video track, also when a broadcast
  // needs the picture.
  if (!options.audioOnly && !isAudioOnly(options.format)) {
    if (!opened.writer->addVideoInput(videoSettings(options))) {
      opened.writer->cancelWriting();
      return AppError{u"Brivora"_s, -20,
                      tr(u"비디오 인코더 트랙을 구성할 수 없습니다."_s, u"The video encoder track could not be set up."_s)};
    }
    opened.hasVideoInput = true;
  }
  opened.hasAudioInput = opened.writer->addAudioInput(AudioTrackSettings{});

  if (!opened.writer->startWriting()) {
    const auto reason = opened.writer->errorDescription();
    opened.writer->cancelWriting();
    return writingDidNotStart(reason);
  }
  return opened;
}

}  // namespace RecordingFileSetup
