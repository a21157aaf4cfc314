/*
 * Takes one still picture synchronously. It lists the shareable content, resolves the requested
 * target with the same resolver a recording uses, captures a single frame, encodes it and saves it
 * to the destination. Each step that fails returns its own AppError and stops there. A resolved
 * window frame is stored in the engine options, exactly as a recording start stores it.
 */
#include "capture/engine/ScreenshotTaker.h"

#include "capture/engine/CaptureTargetResolver.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/FileWriteFailure.h"
#include "core/Localization.h"
#include "platform/display/ScreenCapture.h"

#include <QBuffer>
#include <QSaveFile>

#include <set>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Used only for JPEG; PNG is saved with Qt's defaults.
constexpr int jpegQuality = 92;

std::variant<QImage, AppError> encodeAndWrite(const PixelBuffer& pixels, ImageFileFormat format,
                                              const QString& destination) {
  // copy() gives the image its own pixels, since a QImage built over external data does not own
  // that memory.
  const QImage image = QImage(pixels.data(), pixels.width(), pixels.height(), pixels.bytesPerRow(),
                              QImage::Format_RGB32)
                           .copy();
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // JPEG only for ImageFileFormat::jpg; every other format is saved as PNG.
  const bool ok = format == ImageFileFormat::jpg ? image.save(&buffer, "JPEG", jpegQuality) : image.save(&buffer, "PNG");
  // An empty result is treated as a failure even when save reports success.
  if (!ok || encoded.isEmpty()) {
    return AppError{u"Brivora"_s, -10, tr(u"이미지 인코딩에 실패했습니다."_s, u"The picture could not be encoded."_s)};
  }

  // Written aside and moved into place: an older file is replaced whole or
  // not at all.
  QSaveFile file(destination);
  if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit()) {
    // The cause is judged from the destination and the encoded size as the room needed.
    const QString cause = FileWriteFailure::cause(FileWriteFailure::factsAbout(destination, encoded.size()),
                                                  file.errorString());
    // The error code is QSaveFile's error value, under domain "BrivoraFile".
    return AppError{u"BrivoraFile"_s, static_cast<int>(file.error()),
                    tr(u"이미지 파일을 저장할 수 없습니다 (%1: %2)."_s, u"The picture could not be saved to %1 (%2)."_s)
                        .arg(destination, cause)};
  }
  return image;
}

}  // namespace

ScreenshotTaker::ScreenshotTaker(ScreenCaptureService& screenCapture, EngineOptions& options)
    : screenCapture_(screenCapture), options_(options) {}

std::variant<QImage, AppError> ScreenshotTaker::take(const ScreenshotRequest& request) {
  QString error;
  const auto content = screenCapture_.shareableContent(error);
  if (!content) return AppError{u"BrivoraCapture"_s, 1, error};
  const std::set<uint32_t> capturable = options_.snapshot().visual.capturableAnnotationWindowIDs;
  const CaptureTargetResolver::Target target{request.mode, request.areaRect, request.selectedWindowID,
                                             request.preferredDisplayID, 30, false};
  auto resolvedOrError = CaptureTargetResolver::resolve(target, *content, capturable, getpid());
  if (auto* failure = std::get_if<AppError>(&resolvedOrError)) return *failure;
  const auto& resolved = std::get<CaptureTargetResolver::Resolved>(resolvedOrError);
  if (resolved.windowFrame) {
    options_.change([&](EngineOptions::Values& options) { options.activeWindowFrame = *resolved.windowFrame; });
  }
  const PixelBufferRef pixels = screenCapture_.captureImage(resolved.filter, resolved.configuration, error);
  // A null pixel buffer is a capture error with the capture service's message.
  if (!pixels) return AppError{u"BrivoraCapture"_s, 1, error};
  return encodeAndWrite(*pixels, request.imageFormat, request.destinationPath);
}
