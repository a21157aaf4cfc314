#include "capture/export/GifConverter.h"

#include "core/FreeFileNames.h"
#include "core/Localization.h"
#include "platform/media/GifWriter.h"
#include "platform/media/ReservedFile.h"
#include "platform/media/VideoFrameReader.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace GifConverter {
namespace {

// A picture may come from a frame up to this far from its time, so that the
// reader can use the frame at hand instead of decoding to the exact time.
constexpr double frameTimeTolerance = 0.05;

AppError unreadable(const VideoFrameReader::Failure& failure) {
  return {readErrorDomain, failure.code,
          tr(u"동영상을 읽을 수 없습니다 (%1)."_s, u"The video cannot be read (%1)."_s).arg(failure.description)};
}

AppError cannotCreate() {
  return {errorDomain, -1, tr(u"GIF 파일 생성기를 초기화할 수 없습니다."_s, u"The GIF file could not be created."_s)};
}

AppError cannotFinish() {
  return {errorDomain, -2, tr(u"GIF 저장 마무리에 실패했습니다."_s, u"The GIF file could not be finished."_s)};
}

Result convert(const QString& videoPath, const Limits& limits) {
  auto opened = VideoFrameReader::open(videoPath);
  if (const auto* failure = std::get_if<VideoFrameReader::Failure>(&opened)) return unreadable(*failure);
  VideoFrameReader& reader = *std::get<std::unique_ptr<VideoFrameReader>>(opened);

  const int fps = limits.fps;
  const int64_t count = frameCount(clipSeconds(limits.maxDurationSeconds, reader.durationSeconds()), fps);
  const QSize size = fittedSize(reader.uprightSize(), QSizeF(limits.maxWidth, limits.maxWidth));
  const QFileInfo wanted(gifPathBeside(videoPath));
  // Written under a hidden name of its own and named only once complete, so
  // that a half-written or failed GIF never shows and no file of the user's
  // is ever replaced. Until then the reservation removes it again.
  QString error;
  const auto partial = ReservedFile::reserve(
      QDir(wanted.path()).filePath(u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".gif.part"_s),
      error);
  if (!partial) return cannotCreate();

  const auto result = GifWriter::write(partial->path(), count, 1.0 / fps, [&](int64_t index) {
    return reader.frameAt(frameTime(index, fps), frameTimeTolerance, size);
  });
  switch (result) {
    case GifWriter::Result::written:
      if (auto gifPath =
              FreeFileNames::moveToFirstFreeCopy(partial->path(), wanted.path(), wanted.completeBaseName(), u"gif"_s)) {
        partial->keep();  // now under the GIF's name
        return *gifPath;
      }
      return cannotCreate();
    case GifWriter::Result::cannotCreate:
      return cannotCreate();
    case GifWriter::Result::cannotFinish:
      break;
  }
  return cannotFinish();
}

}  // namespace

void convertVideoToGIF(const QString& videoPath, const Limits& limits, std::function<void(Result)> completion) {
  runOnPool<Result>([videoPath, limits] { return convert(videoPath, limits); }, std::move(completion));
}

double clipSeconds(double maxDurationSeconds, double videoDurationSeconds) {
  constexpr double shortest = 0.5;
  if (std::isnan(videoDurationSeconds)) return shortest;
  return std::max(std::min(maxDurationSeconds, videoDurationSeconds), shortest);
}

int64_t frameCount(double clipSeconds, int fps) {
  return std::max<int64_t>(static_cast<int64_t>(clipSeconds * fps), 2);
}

double frameTime(int64_t index, int fps) { return std::round(static_cast<double>(index) * (1.0 / fps) * 600) / 600; }

QString gifPathBeside(const QString& videoPath) {
  const qsizetype nameStart = videoPath.lastIndexOf(u'/') + 1;
  const qsizetype dot = videoPath.lastIndexOf(u'.');
  // A dot that starts the name (".hidden") begins no extension.
  const qsizetype baseEnd = dot > nameStart ? dot : videoPath.size();
  return videoPath.left(baseEnd) + u".gif"_s;
}

QSize fittedSize(QSize picture, QSizeF box) {
  if (picture.isEmpty()) return {};
  const double scale = std::min({1.0, box.width() / picture.width(), box.height() / picture.height()});
  const auto side = [scale](int length, double limit) {
    const int fitted = static_cast<int>(std::lround(length * scale));
    return std::clamp(fitted, 1, std::max(1, static_cast<int>(limit)));
  };
  return {side(picture.width(), box.width()), side(picture.height(), box.height())};
}

}  // namespace GifConverter
