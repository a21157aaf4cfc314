/*
 * Texts for capture failures and endings. Each passes a Korean and an English wording to tr, then
 * fills the placeholders with arg() in order, %1 first.
 */
#include "platform/display/x11/capture/CaptureTexts.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

namespace CaptureTexts {

QString noDisplayVariable() {
  return tr(u"캡처할 X 디스플레이가 없습니다 (DISPLAY가 설정되지 않았습니다)."_s,
            u"There is no X display to capture (DISPLAY is not set)."_s);
}

// The display name fills %1.
QString cannotConnect(const QString& display) {
  return tr(u"X 디스플레이 %1에 연결할 수 없습니다."_s, u"Cannot connect to the X display %1."_s).arg(display);
}

// The display name fills %1 and the screen number %2.
QString noSuchScreen(const QString& display, int screen) {
  return tr(u"X 디스플레이 %1에는 %2번 화면이 없습니다."_s, u"The X display %1 has no screen %2."_s)
      .arg(display)
      .arg(screen);
}

// Returned by CaptureSession::processEvents() once the connection has failed.
QString connectionLost() {
  return tr(u"X 서버와의 연결이 끊겼습니다."_s, u"The connection to the X server was lost."_s);
}

// Used by CaptureSession::open() for a refused size; width fills %1 and height %2, e.g. 0 and 720
// give "0 x 720".
QString frameSizeRefused(int width, int height) {
  return tr(u"%1 x %2 픽셀 크기로는 화면을 캡처할 수 없습니다."_s, u"Cannot capture into frames of %1 x %2 pixels."_s)
      .arg(width)
      .arg(height);
}

QString startedTwice() {
  return tr(u"화면 캡처가 이미 시작되었습니다."_s, u"The screen capture was started before."_s);
}

QString badFrameInterval() {
  return tr(u"화면 캡처 간격은 0보다 큰 초 단위 값이어야 합니다."_s,
            u"The capture interval must be a positive number of seconds."_s);
}

QString noTimerLeft() {
  return tr(u"시스템에 화면 캡처용 타이머가 남아 있지 않습니다."_s, u"The system has no timer left for the capture."_s);
}

QString pictureUnreadable() {
  return tr(u"화면을 읽어 올 수 없습니다."_s, u"The picture to capture could not be read."_s);
}

// Used when DisplaySource::open() cannot find the display.
QString displayMissing() {
  return tr(u"녹화할 디스플레이가 없습니다. 연결이 끊겼을 수 있습니다."_s,
            u"The display to record is not there; it may have been disconnected."_s);
}

// Used both when opening and when a later layout change leaves the rectangle empty.
QString areaOutsideDisplay() {
  return tr(u"녹화할 영역이 디스플레이 밖에 있습니다."_s, u"The area to record lies outside the display."_s);
}

// Set as DisplaySource's end reason when the display is gone after a RandR change.
QString displayDisconnected() {
  return tr(u"녹화하던 디스플레이의 연결이 끊겼습니다."_s, u"The recorded display was disconnected."_s);
}

QString windowMissing() {
  return tr(u"녹화할 창이 더 이상 없습니다."_s, u"The window to record no longer exists."_s);
}

QString windowWithoutPicture() {
  return tr(u"이 창에는 녹화할 화면이 없습니다."_s, u"This window has no picture to record."_s);
}

// The depth fills %1, e.g. 16 gives a 16-bit colour format text.
QString windowPixelDepth(int bits) {
  return tr(u"이 창의 %1비트 색 형식은 녹화할 수 없습니다."_s, u"This window's %1-bit colour format cannot be recorded."_s)
      .arg(bits);
}

QString windowNotOnScreen() {
  return tr(u"녹화할 창이 화면에 보이지 않습니다 (최소화되었거나 다른 작업 공간에 있습니다)."_s,
            u"The window to record is not on screen (minimised, or on another workspace)."_s);
}

QString noComposite() {
  return tr(u"X 서버에 Composite 확장이 없어 창 하나만 녹화할 수 없습니다. 전체 화면이나 영역을 녹화해 주세요."_s,
            u"The X server lacks the Composite extension, so a single window cannot be recorded. Record the full "
            u"screen or an area instead."_s);
}

QString windowClosed() { return tr(u"녹화하던 창이 닫혔습니다."_s, u"The recorded window was closed."_s); }

}  // namespace CaptureTexts
