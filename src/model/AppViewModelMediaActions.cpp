// Actions on one saved file outside the recording flow: screenshots, GIFs,
// the quick preview's buttons, opening the save folder and showing files in
// the file manager.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "capture/export/GifConverter.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/library/LibraryModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"
#include "platform/system/DesktopWorkspace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr double savedMediaToastSeconds = 3.4;

// A missing or unreadable file gives a null QImage, which becomes std::nullopt, so the item is
// built without an image.
std::optional<QImage> imageAt(const QString& path) {
  QImage image(path);
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

// The permission check answers asynchronously. Each callback first checks the QPointer, because
// the model may have been destroyed in the meantime. A refusal only shows the permission guide,
// with no toast.
void AppViewModel::takeScreenshot() {
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool verified) {
    if (!model) return;
    if (!verified) {
      model->startupGate_->setShowPermissionGuide(true);
      return;
    }
    const QString destination = model->preferences_->makeOutputScreenshotPath();
    // An empty path means no destination was chosen, and nothing is captured.
    if (destination.isEmpty()) return;
    RecordingEngine::ScreenshotRequest request;
    model->captureTarget_->describeTarget(request);
    request.imageFormat = model->preferences_->imageFileFormat();
    request.destinationPath = destination;
    // The destination is captured by value, so the saved item and its toast name exactly the path
    // that was asked for.
    model->engine_.captureScreenshot(request, [model, destination](std::variant<QImage, AppError> result) {
      if (!model) return;
      if (const auto* error = std::get_if<AppError>(&result)) {
        // The reason comes in the interface language: so does what leads it in.
        model->session_->showToast(::tr(u"캡처 실패: "_s, u"Screenshot failed: "_s) + error->message, savedMediaToastSeconds);
        return;
      }
      const SavedMediaItem item(destination, SavedMediaItem::Kind::screenshot, std::get<QImage>(result), std::nullopt);
      model->session_->setLatestSavedItem(item);
      model->session_->showToast(::tr(u"화면 캡처 저장 완료: "_s, u"Screenshot saved: "_s) + item.filename(),
                                 savedMediaToastSeconds);
      // The library lists the new picture at once, as it does a new GIF.
      model->library_->refreshMediaLibrary();
    });
  });
}

// Only the latest item is converted, and only when it is a video and no conversion is running.
// Screenshots and GIFs are ignored.
void AppViewModel::convertLatestVideoToGIF() {
  const std::optional<SavedMediaItem> latest = session_->latestSavedItem();
  if (!latest || latest->kind != SavedMediaItem::Kind::video || session_->isConvertingGIF()) return;
  convertArbitraryVideoToGIF(latest->url);
}

void AppViewModel::convertArbitraryVideoToGIF(const QString& videoPath) {
  if (session_->isConvertingGIF()) return;
  // The flag is set before the converter starts and cleared on both the error path and the success
  // path. A second request made meanwhile returns at once.
  session_->setIsConvertingGIF(true);
  GifConverter::convertVideoToGIF(
      videoPath, GifConverter::Limits{}, [model = QPointer<AppViewModel>(this)](GifConverter::Result result) {
        if (!model) return;
        if (const auto* error = std::get_if<AppError>(&result)) {
          model->session_->showToast(::tr(u"GIF 변환 실패: "_s, u"GIF conversion failed: "_s) + error->message,
                                     savedMediaToastSeconds);
          model->session_->setIsConvertingGIF(false);
          return;
        }
        // A reference into result, which lives until the end of this callback. The item and the
        // toast both use it within that time.
        const QString& gifPath = std::get<QString>(result);
        const SavedMediaItem item(gifPath, SavedMediaItem::Kind::gif, imageAt(gifPath), std::nullopt);
        model->session_->setLatestSavedItem(item);
        model->library_->refreshMediaLibrary();
        model->session_->showToast(::tr(u"고화질 GIF 저장 완료: "_s, u"Saved HQ GIF: "_s) + item.filename(),
                                   savedMediaToastSeconds);
        model->session_->setIsConvertingGIF(false);
      });
}

void AppViewModel::dismissQuickPreview() { session_->setLatestSavedItem(std::nullopt); }

void AppViewModel::openSavedMedia(const SavedMediaItem& item) { workspace_.openFile(item.url); }

void AppViewModel::revealInFileManager(const SavedMediaItem& item) { revealPathInFileManager(item.url); }

void AppViewModel::revealProgramInFileManager() { revealPathInFileManager(QCoreApplication::applicationFilePath()); }

void AppViewModel::revealPathInFileManager(const QString& path) {
  // The folder is worked out before the asynchronous reveal, so the fallback has it without
  // looking at the path again.
  const QString folder = QFileInfo(path).absolutePath();
  workspace_.revealFiles({path}, [model = QPointer<AppViewModel>(this), folder](bool revealed) {
    // Without a file manager that selects files, the folder is the next best.
    if (model && !revealed) model->workspace_.openFolder(folder);
  });
}

void AppViewModel::openSaveFolder() {
  // Asked with creation on, so the folder can be opened even before anything has been saved to it.
  // An empty answer opens nothing.
  const QString folder = preferences_->resolvedTargetFolderPath(QDateTime::currentDateTime(), true);
  if (!folder.isEmpty()) workspace_.openFolder(folder);
}
