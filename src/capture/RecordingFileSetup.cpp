#include "capture/RecordingFileSetup.h"

#include "core/Localization.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace RecordingFileSetup {
namespace {

AppError writingDidNotStart(const QString& cause) {
  return {u"Brivora"_s, -21, tr(u"파일 생성 시작 실패: "_s, u"The recording file could not be started: "_s) + cause};
}

// The writer's reason is in English; what the user can act on is read off
// the file system again, and the reason itself is kept only for the rest.
QString creationCause(const QString& path, const QString& reason) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (!folder.isDir()) {
    return tr(u"저장 폴더가 없습니다 (%1)"_s, u"the save folder %1 does not exist"_s).arg(folder.filePath());
  }
  if (file.exists()) return tr(u"같은 이름의 파일이 이미 있습니다 (%1)"_s, u"a file named %1 already exists"_s).arg(path);
  if (!folder.isWritable()) {
    return tr(u"저장 폴더에 쓸 권한이 없습니다 (%1)"_s, u"no permission to write in the save folder %1"_s)
        .arg(folder.filePath());
  }
  return tr(u"파일을 만들 수 없습니다 (%1)"_s, u"the file cannot be created (%1)"_s).arg(reason);
}

// Past creation only the encoders and the container are left: their reason
// is technical, but the only lead there is.
QString startCause(const std::optional<QString>& reason) {
  if (!reason) return tr(u"알 수 없는 파일 쓰기 오류"_s, u"an unknown file writing error"_s);
  return tr(u"쓰기를 시작하지 못했습니다 (%1)"_s, u"writing did not start (%1)"_s).arg(*reason);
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
  if (!opened.writer) return writingDidNotStart(creationCause(options.path, error));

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
    return writingDidNotStart(startCause(reason));
  }
  return opened;
}

}  // namespace RecordingFileSetup
